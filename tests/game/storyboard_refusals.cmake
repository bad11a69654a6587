# Runs the content generator over cut-scene movies that must not build and
# fails unless each run stops with a message naming the file, the line, the
# panel and what is wrong with it: a place the storyboards cannot draw, more
# people and props than one picture holds on screen, a person of no known
# role or wearing no known hat, and a drawing out of the game's period.
# Each case: the panels of one movie ("~" between two panels), expected
# message.
set(cases
  "street|feather+@inspector|Fine.~castle|@inspector+feather|A castle."
  "bad.movies line 1 .*panel 2: storyboard scene \"castle\" is not one of"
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
  "bad.movies line 1 .*panel 1: storyboard clip art \"eraser\" does not fit the game's period")
set(CATALOGUE "art eraser svg=office/eraser.svg size=small tags=desk period=modern
art feather svg=office/feather.svg size=small tags=desk period=victorian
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
