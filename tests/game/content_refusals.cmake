# Runs the content generator over differences manifests that must not build
# and fails unless each run stops with a message naming the scene and the
# difference: a change a player cannot see (a hue turned on grey steel), two
# changes whose rectangles overlap, and the same unseen change in a
# differences scene; and rooms a player would find wrong: a drawing out of
# the game's period, and a silhouette room with more outlines than its panel
# holds. Each case: file name, manifest lines, expected message.
set(cases
  "unseen.pair"
  "pair unseen ground=guncase seed=1|item tin draw=tin x=300 y=300 h=120 finish=steel|diff grey desc=Tin item=tin change=recolour hue=120"
  "scene unseen, difference \"grey\": the change alters only"
  "crowded.pair"
  "pair crowded ground=guncase seed=1|item tin draw=tin x=300 y=300 h=120|diff gone desc=Tin item=tin change=remove|diff moved desc=Tin item=tin change=move dx=20"
  "scene crowded, difference \"moved\": its rectangle .* overlaps that of \"gone\""
  "unseen.compare"
  "room unseen preset=office seed=1|diff unseen_tin name=Tin change=recolour hue=120 draw=tin finish=steel x=600 y=400 h=120"
  "scene unseen, difference \"unseen_tin\": the change alters only"
  "modern.scene"
  "room modern preset=study seed=1|group \"Eraser\"|find modern_eraser art=eraser x=600 y=880 h=80"
  "clip art \"eraser\" does not fit the game's period"
  "crowded.scene"
  "room crowded preset=study seed=1 silhouette|group \"Quill\"|find crowded_quill art=feather x=300 y=880 h=80|group \"Key ring\"|find crowded_keys art=keyring x=600 y=880 h=70|group \"Scissors\"|find crowded_scissors art=scissors x=900 y=880 h=60"
  "a silhouette room shows at most 2 outlines in the list panel, and this one has 3 groups")
# The drawings the rooms name, as the game's catalogue lists them.
set(CATALOGUE "art eraser svg=office/eraser.svg size=small tags=desk period=modern
art feather svg=office/feather.svg size=small tags=desk period=victorian
art keyring svg=tools/keyring_as_.svg size=small tags=key period=victorian
art scissors svg=office/scissors_forbici_franc_.svg size=small tags=desk period=victorian
")
include(${CMAKE_CURRENT_LIST_DIR}/refusal_check.cmake)
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET cases ${i} file)
  list(GET cases ${j} lines)
  list(GET cases ${k} expected)
  string(REPLACE "|" "\n" lines "${lines}")
  expect_refusal(case_1 ${file} "${lines}\n" ${file} "${expected}")
endforeach()
file(REMOVE_RECURSE ${WORK})
