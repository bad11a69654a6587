# Runs the content generator over differences manifests that must not build
# and fails unless each run stops with a message naming the scene and the
# difference: a change a player cannot see (a hue turned on grey steel), two
# changes whose rectangles overlap, and the same unseen change in a
# differences scene; rooms a player would find wrong: a drawing out of the
# game's period, a silhouette room with more outlines than its panel holds,
# a third copy of one drawing in a room's clutter, silhouettes that are a
# plain rectangle or circle; lineup items too pale for the lens, and a
# changed look of an item that changes nothing a player can see. Each
# case: file name, manifest lines, expected message.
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
  "a silhouette room shows at most 2 outlines in the list panel, and this one has 3 groups"
  "repeated.scene"
  "room repeated preset=study seed=1|group \"Key ring\"|find repeated_keys art=keyring x=600 y=880 h=70|pile desk arts=feather x=100 y=880 w=300 h=40:60 count=1|prop feather x=900 y=880 h=50|prop feather x=1000 y=880 h=50"
  "repeated.scene line 6: the room already shows the drawing \"feather\" 2 times, and a room shows at most 2 copies"
  "letter.scene"
  "room letter preset=study seed=1 silhouette|group \"Quill\"|find letter_quill art=feather x=300 y=880 h=80|group \"Letter\"|find letter_letter art=letter x=700 y=880 h=70 rot=8"
  "letter.scene line 5: in the silhouette room letter, the outline of \"letter_letter\" .letter. is a plain rectangle"
  "ball.scene"
  "room ball preset=study seed=1 silhouette|group \"Ball\"|find ball_ball art=ball x=700 y=880 h=60"
  "ball.scene line 3: in the silhouette room ball, the outline of \"ball_ball\" .ball. is a plain circle"
  "pale.pics"
  "evidence ev_scroll art=scroll lens=96 dy=10 vd=art:feather"
  "pale.pics line 1 .*the item \"ev_scroll\" .scroll. does not stand out from the lens"
  "palevariant.pics"
  "evidence ev_quill art=feather lens=96 dy=10 vd=art:scroll"
  "palevariant.pics line 1 .*the item \"ev_quill_vd\" .scroll. does not stand out from the lens"
  "samelook.pics"
  "evidence ev_keys art=keyring lens=96 dy=10 df=hue:150"
  "samelook.pics line 1 .*the look \"ev_keys_df\" .hue:150. changes 0 pixels of the item")
# The drawings the rooms name, as the game's catalogue lists them.
set(CATALOGUE "art eraser svg=office/eraser.svg size=small tags=desk period=modern
art feather svg=office/feather.svg size=small tags=desk period=victorian
art keyring svg=tools/keyring_as_.svg size=small tags=key period=victorian
art scissors svg=office/scissors_forbici_franc_.svg size=small tags=desk period=victorian
art letter svg=office/lettera_architetto_franc_01.svg size=small tags=letter period=victorian
art scroll svg=office/parchment_paper_landsca_.svg size=small tags=letter period=victorian
art ball svg=recreation/sports/8ball_nicu_buculei_01.svg size=small tags=game period=victorian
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
# Lineups that sort people by what their portraits do not show: a bowler
# under "cap", a dark head under "grey". Each case: portrait line, the
# lineup's suspect line, expected message.
set(lineups
  "portrait p_ann hat=bowler coat=2a2a38 hair=3a2010"
  "suspect p_ann cap dark"
  "people.pics line 1 .*lineup01.txt line 4 puts p_ann under \"cap\", which the portrait does not show"
  "portrait p_ann hat=none coat=2a2a38 hair=3a2010"
  "suspect p_ann bareheaded grey"
  "people.pics line 1 .*lineup01.txt line 4 puts p_ann under \"grey\", which the portrait does not show")
list(LENGTH lineups count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET lineups ${i} portrait)
  list(GET lineups ${j} suspect)
  list(GET lineups ${k} expected)
  expect_refusal(case_1 people.pics "${portrait}\n" "lineup ${suspect}" "${expected}" texts/lineup01.txt
                 "colcats cap bowler bareheaded\nrowcats grey dark\n\n${suspect}\n")
endforeach()
file(REMOVE_RECURSE ${WORK})
