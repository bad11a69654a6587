// A puzzle over the scene that launched it, with its frame's pictures, its
// hint window and skip dialog in memory, played through the input.
#ifndef TESTS_PUZZLES_PUZZLEFIXTURE_H
#define TESTS_PUZZLES_PUZZLEFIXTURE_H

#include "pzmode.h"

#include "submodefixture.h"
#include "playinput.h"

#include "custombutton.h"
#include "image.h"
#include "keycodes.h"
#include "sprite.h"

#include "tvk2/list.h"

#include <string>

class PuzzleTest : public SubModeTest {
protected:
    PuzzleTest() : SubModeTest(new SampleLog()), input(&app)
    {
        audio = dynamic_cast<SampleLog*>(app.getAudioDriver());
        for (const char* name : {"ui_hint_bg", "ui_tip_bg", "skippuzzle_bg"})
            app.cachePicture(name, 300, 200);
        app.cachePicture("ui_hint_magnifyglass", 60, 60);
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("cpd_btn_cancel_") + state, 60, 30);
        input.open();
        scene = push(new QueueScene("docks"));
    }

    // Launched by the scene for the cookie and shown.
    template <class T>
    T* launch(const char* id)
    {
        scene->launchPuzzle(id, &cookie);
        frames(1);
        return dynamic_cast<T*>(app.getTopMode());
    }

    // One frame on, the puzzle is gone and the scene below heard it completed
    // for the cookie.
    void expectCompletedToScene()
    {
        frames(1);
        EXPECT_EQ(app.getTopMode(), scene);
        ASSERT_FALSE(scene->notes.empty());
        EXPECT_EQ(scene->notes.back(), std::make_pair(static_cast<int>(SuspendableMode::NOTIFY_COMPLETED),
                                                      reinterpret_cast<intptr_t>(&cookie)));
    }

    // The skip as the player takes it: the skip button, then Return on the
    // question.
    void skip(PuzzleMode* puzzle)
    {
        const Point centre = puzzle->getSkipButton()->getBounds().getCenter();
        input.click(static_cast<int>(centre.x), static_cast<int>(centre.y));
        input.pressKey(Key::RETURN);
    }

    // A board-sized piece picture: opaque over the rectangles, transparent
    // elsewhere, trimmed to their union inside a canvas of the board's size,
    // as the art is cut.
    TVK::SmartPtr<Image> layerPicture(const TVK::List<Rect>& rects, int boardWidth, int boardHeight)
    {
        Rect unionRect = rects.first();
        for (const TVK::ListNode<Rect>* n = rects.getHead(); n; n = n->next)
            unionRect.include(n->value);
        TVK::SmartPtr<Image> picture = app.createImage(unionRect.getWidth(), unionRect.getHeight(), true);
        for (const TVK::ListNode<Rect>* n = rects.getHead(); n; n = n->next) {
            TVK::SmartPtr<Image> part = app.createImage(n->value.getWidth(), n->value.getHeight(), true);
            part->fill(Color(150, 110, 60, 255));
            picture->copyFrom(part.get(), n->value.left - unionRect.left, n->value.top - unionRect.top);
        }
        picture->setCanvas(unionRect.left, unionRect.top, boardWidth, boardHeight);
        return picture;
    }

    // A point of the piece where the pointer picks it and no other.
    Point grabPoint(PuzzleMode* puzzle, const TVK::List<TVK::SmartPtr<Sprite>>& pieces, int piece,
                    const TVK::List<Rect>& shape)
    {
        const TVK::SmartPtr<Sprite> wanted = pieces.at(piece);
        for (const TVK::ListNode<Rect>* n = shape.getHead(); n; n = n->next) {
            for (int y = n->value.top + 1; y < n->value.bottom; y += 3) {
                for (int x = n->value.left + 1; x < n->value.right; x += 3) {
                    const Point p(static_cast<float>(x), static_cast<float>(y));
                    if (puzzle->pickSprite(p, pieces, true, 0) == wanted)
                        return p;
                }
            }
        }
        ADD_FAILURE() << "piece " << piece << " is covered everywhere";
        return Point();
    }

    SampleLog* audio = nullptr;  // owned by the platform
    SdlInput input;
    QueueScene* scene = nullptr;
    int cookie = 0;
};

#endif
