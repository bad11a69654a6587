# Runs the content generator over cut-scene movies that must not build and
# fails unless each run stops with a message naming the file, the line, the
# panel and what is wrong with it: a place the storyboards cannot draw, more
# people and props than one picture holds on screen, a person of no known
# role or wearing no known hat, a drawing out of the game's period or kept
# out of the cut-scenes, a prop of no known size or bigger than its size
# class lets it be beside a figure, a caption naming a place the backdrop
# is not, and a caption saying someone lies senseless over people standing.
# Each case: the panels of one movie ("~" between two panels), expected
# message.
set(cases
  "street|feather+@inspector|Fine.~castle|@inspector+feather|A castle."
  "bad.movies line 1 .*panel 2: storyboard scene \"castle\" is neither harbour, .* nor a room preset"
  "street|@lady+@villain+@lady+feather+feather|A crowd."
  "bad.movies line 1 .*panel 1: storyboard \"street\" has too much in one picture to fit"
  "clocktower|@lady+@villain+feather|Too many beside the tower."
  "bad.movies line 1 .*panel 1: storyboard \"clocktower\" has too much in one picture to fit"
  "street|@duke:ann+feather|A duke."
  "bad.movies line 1 .*panel 1: .*\"duke\""
  "street|@lady:ann:crown+feather|A crowned lady."
  "bad.movies line 1 .*panel 1: storyboard person \"@lady:ann:crown\" has no hat \"crown\""
  "street|@lady:+feather|A lady without a name."
  "bad.movies line 1 .*panel 1: storyboard person \"@lady:\" is not @ROLE or @ROLE:NAME"
  "street|eraser+@inspector|An eraser."
  "bad.movies line 1 .*panel 1: storyboard clip art \"eraser\" does not fit the game's period"
  "street|newspaper+@inspector|The morning paper."
  "bad.movies line 1 .*panel 1: storyboard clip art \"newspaper\" is kept out of the cut-scenes"
  "street|quill+@inspector|A quill of no size."
  "bad.movies line 1 .*panel 1: storyboard clip art \"quill\" has no size beside the figures"
  "street|piano+@inspector|A piano the catalogue calls small."
  "bad.movies line 1 .*panel 1: storyboard clip art \"piano\" would stand 150 cm tall, too big for its size class \"small\""
  "street|@inspector+feather|Fine.~harbour|@inspector+feather|Night in the Museum's gallery."
  "bad.movies line 1 .*panel 2: the caption names \"gallery\", \"museum\" but the scene \"harbour\" is a harbour"
  "cellar|@inspector+feather|Behind the organ pipes."
  "bad.movies line 1 .*panel 1: the caption names \"organ\" but the scene \"cellar\" is a cellar, not one of vestry"
  "manorparlour|@inspector+feather|Up in the attic."
  "bad.movies line 1 .*panel 1: the caption names \"attic\" but the scene \"manorparlour\" is a salon, not one of workshop"
  "street|@watchman+@inspector|The watchman lies senseless."
  "bad.movies line 1 .*panel 1: the caption says someone lies \\(\"senseless\"\\) but nobody in the picture is /lying")
set(CATALOGUE "art eraser svg=office/eraser.svg size=small tags=desk period=modern
art feather svg=office/feather.svg size=small tags=desk period=victorian
art newspaper svg=education/newspaper_nicu_buculei_01.svg size=small tags=paper period=victorian
art quill svg=office/feather.svg size=small tags=desk period=victorian
art piano svg=recreation/music/piano_geraint_luff_01.svg size=small tags=music period=victorian
")
include(${CMAKE_CURRENT_LIST_DIR}/refusal_check.cmake)
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} panels)
  list(GET cases ${j} expected)
  string(REPLACE "~" ";" panels "${panels}")
  expect_refusal(cutscenes bad.movies "movie bad seconds=1 panels=\"${panels}\"\n" "the movie \"${panels}\""
                 "${expected}")
endforeach()
file(REMOVE_RECURSE ${WORK})
