#ifndef DRAVONIK_COMPAREPICTURE_H
#define DRAVONIK_COMPAREPICTURE_H

#include "comparemode.h"

#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class AnimSprite;
class FlashSprite;

// One difference of a picture pair: a plain rectangle in each picture.
// Owned by its scene until found.
struct DifferenceItem {
    DifferenceItem();
    ~DifferenceItem();

    // In the picture it was given for, on screen.
    Rect rcArea;
    // The same difference in the other picture; null: rcArea moved by the
    // picture offset. Owned.
    Rect* pOther;
    // The list text; its last character is the case-11 sheet's letter.
    TVK::String sDesc;
    // A whole number: 0 or more selects the scene's stroke of that number,
    // a negative one the brush circle.
    TVK::String sName;
    // Added to the stroke's position in the other picture when pOther is
    // given.
    int32_t nOtherDx;
    int32_t nOtherDy;
    // The movie that circles it; "" for none.
    TVK::String sFlash;
    // The stroke is drawn at the area's centre, else at the picture's corner.
    bool bCenter;
    // The saved progress names the difference by this: its number among the
    // "diff" lines in script order.
    int32_t nId;
    // The script line that made it, for errors found after reading.
    int32_t nLine;

private:
    DifferenceItem(const DifferenceItem&) = delete;
    DifferenceItem& operator=(const DifferenceItem&) = delete;
};

// The picture-pair differences scene: CompareMode's screen, lenses, end and
// sub-scene handling, with differences that are plain rectangles read from
// the script named after the scene ("c04painting.txt"). A find circles the
// difference in both pictures (a brush stroke, a movie, or a stroke of the
// scene's template) and writes its description into the list; it earns no
// points and opens no puzzle. The puzzle launcher opens it as a sub-scene
// that reports its completion to the scene that opened it. Owns its
// unfound differences and its circles.
class ComparePicture : public CompareMode {
public:
    enum { SPLIT_LINE = 270 };
    // The differences' corners lie 2 pixels left of and 1 below the picture
    // sprites' (181, 6) and (181, 269).
    static const int32_t AREA_X = 179;
    static const int32_t AREA_A_Y = 7;
    static const int32_t AREA_B_Y = 270;

    ComparePicture(const char* sceneName, const char* title, const char* text, bool subScene);
    ~ComparePicture() override;

    // Builds the screen, reads the script and replays saved finds; a
    // sub-scene made while its owner replays puts itself aside at once.
    void onBeginMode() override;
    // Plays the circles, then CompareMode's frame.
    void update(float dt) override;
    // A click finds the first difference under the lens of the picture it is
    // on, or under its twin point, whatever the lens size.
    bool onMouseButtonUp(int button, int x, int y) override;
    void saveState() override;
    // Replays the saved finds in their order with effects skipped; a saved
    // id that names no unfound difference is logged and skipped.
    void restoreState() override;
    // Points the hint effect at a random unfound difference; false when none.
    bool showHint() override;
    // Reads the scene's script, "<scene>.txt".
    void loadScene(const char* sceneName) override;
    void readScript(const TVK::String& text, const TVK::String& fileName) override;
    // The free list markers, one per unfound difference.
    virtual void refreshClueList();
    // Everything a find brings: the circles, the list line, the count.
    virtual void onDifferenceFound(DifferenceItem* item);

    // The first unfound difference whose area or other area overlaps the
    // view of the lens of the picture y lies in; null when none.
    DifferenceItem* differenceUnderLens(int x, int y);
    // The brush circle ("pz_brushstroke.anim") over the rectangle, shown in
    // the lens of picture 0 (upper) or 1 (lower).
    void markDifferenceFound(const Rect& area, int picture);
    // The movie circling the rectangle; the brush circle when the movie is
    // not among the resources.
    void circleDifference(const Rect& area, int picture, const TVK::String& movie);
    // Stroke name of the scene's "<scene>_stroke.template" at (x, y).
    void drawStroke(int x, int y, int picture, const TVK::String& name);
    // The screen rectangle of corners given in full-size picture pixels, in
    // the picture whose top lies at top.
    static Rect pictureArea(int x1, int y1, int x2, int y2, int32_t top);

    const TVK::List<DifferenceItem*>& getItems() const { return m_lItems; }
    const TVK::List<int32_t>& getFoundIds() const { return m_lFoundIds; }
    const TVK::List<TVK::SmartPtr<AnimSprite>>& getStrokes() const { return m_lStrokes; }
    const TVK::List<TVK::SmartPtr<FlashSprite>>& getMovies() const { return m_lMovies; }
    const TVK::List<TVK::SmartPtr<Label>>& getLineLabels() const { return m_lLineLabels; }

protected:
    // The first steps of a find: the difference leaves the unfound list and
    // is circled in both pictures. The caller deletes it.
    void takeAndCircle(DifferenceItem* item);
    // The list line of the difference beside the first free marker.
    void addListLine(const DifferenceItem* item, int32_t markerDepth, int32_t labelDepth, bool pulse);
    // After the last find: the clock stops and the end delay runs.
    void finishPlay(bool sting);
    // The tip a scene of that name shows the first time.
    void showSceneTip();
    // A circle shown in the lens of the picture.
    void addCircleSprite(const TVK::SmartPtr<Sprite>& sprite, int picture);
    // A click at (x, y) on the pictures: the difference under either lens
    // is found, else the miss is counted. True when one was found.
    bool clickPictures(int x, int y);

    TVK::List<TVK::SmartPtr<AnimSprite>> m_lStrokes;
    TVK::List<TVK::SmartPtr<FlashSprite>> m_lMovies;
    TVK::List<DifferenceItem*> m_lItems;  // owned
    // The ids of the finds, in order: the saved progress.
    TVK::List<int32_t> m_lFoundIds;
    TVK::List<TVK::SmartPtr<Label>> m_lLineLabels;

private:
    friend class PictureScriptReader;

    ComparePicture(const ComparePicture&) = delete;
    ComparePicture& operator=(const ComparePicture&) = delete;
};

#endif
