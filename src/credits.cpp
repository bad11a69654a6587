/*
 * Scrolls the credits text upward inside a window of a darkened overlay screen until the player
 * presses OK. onBeginMode sets up the backgrounds and the button. update builds the line labels
 * from the string table whenever its list is empty, so the credits restart after the last line
 * leaves. addLine stacks each label under the previous one. Each frame moves every label up, hides
 * it while it is still below the window, and drops it once it passes the top.
 */
#include "credits.h"

#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int32_t ID_OK = 1;
const int32_t CENTRE_X = 400;
// The window of the overlay through which the lines pass.
const int32_t WINDOW_BOTTOM = 475;
const int32_t WINDOW_TOP = 70;
// Consecutive line pictures overlap by this much.
const int32_t LINE_OVERLAP = 10;
// Pixels per second, scaled by dt: at dt 0.05 each line rises 1 pixel.
const float RISE_PER_SECOND = 20.0f;
const int32_t DEPTH_BACKGROUND = 0;
const int32_t DEPTH_LINES = 1;
const int32_t DEPTH_OVERLAY = 2;
const int32_t DEPTH_BUTTON = 3;

} // namespace

DVCreditsMode::DVCreditsMode() : GameMode(GameApp::MODE_ACTIVE | GameApp::MODE_SEE_THROUGH)
{
    TVK_TRACE();
}

void DVCreditsMode::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    // Twice: the screen below is darkened twice over.
    addGreyOverlay();
    addGreyOverlay();

    TVK::SmartPtr<Image> background = loadImage("credits_red_bg");
    background->alignHotspot(Font::ALIGN_CENTER);
    addSprite(TVK::SmartPtr<Sprite>(new Sprite(background, 400, 300, DEPTH_BACKGROUND)));
    TVK::SmartPtr<Image> overlay = loadImage("credits_overlay");
    overlay->alignHotspot(Font::ALIGN_CENTER);
    addSprite(TVK::SmartPtr<Sprite>(new Sprite(overlay, 400, 300, DEPTH_OVERLAY)));

    TVK::SmartPtr<Sprite> ok(new CustomButton(ID_OK, "cred_btn_ok_normal", "cred_btn_ok_pressed",
                                              "cred_btn_ok_high", "cred_btn_ok_normal"));
    ok->setDepth(DEPTH_BUTTON);
    ok->setPosition(346, 490);
    addMouseSprite(ok);
}

void DVCreditsMode::addLine(const TVK::String& text)
{
    TVK_TRACE();
    TVK::String shown = text;
    const char* style = "Credits::Text";
    if (shown.length() > 0 && shown.c_str()[0] == '*') {
        style = "Credits::Title";
        shown = shown.mid(1);
    }
    TVK::SmartPtr<Label> label(new Label(shown.c_str()));
    label->setStyle(style);
    label->setDepth(DEPTH_LINES);
    addSprite(label);

    // The first line enters at the window's bottom edge, and each later one starts where the
    // previous picture ends, less the overlap. This keeps m_lLines in top-to-bottom order.
    int32_t y = WINDOW_BOTTOM;
    if (!m_lLines.isEmpty()) {
        // The picture's height: a line still below the window is hidden, and
        // a hidden sprite reports no size.
        TVK::SmartPtr<Label> last = m_lLines.last();
        TVK::SmartPtr<Image> picture = last->getImage();
        y = last->getY() + (picture ? picture->getHeight() : 0) - LINE_OVERLAP;
    }
    const int32_t x = CENTRE_X - label->getWidth() / 2;
    label->setPosition(x, y);
    m_lLines.append(label);
}

void DVCreditsMode::update(float dt)
{
    TVK_TRACE();
    GameMode::update(dt);
    // Runs on the first frame and again once every line has been removed, which restarts the
    // credits from the first line.
    if (m_lLines.isEmpty()) {
        // "|" alone is the delimiter, so blanks inside a line survive the
        // split; runs of "|" give no empty pieces.
        const TVK::List<TVK::String> pieces = TVK::String(getString("CreditsText")).split("|");
        for (const TVK::List<TVK::String>::Node* n = pieces.getHead(); n; n = n->next)
            addLine(n->value.trim());
    }
    TVK::List<TVK::SmartPtr<Label>>::Node* n = m_lLines.getHead();
    while (n) {
        // Saved before takeNode unlinks the node, so the walk continues past a removed line.
        TVK::List<TVK::SmartPtr<Label>>::Node* next = n->next;
        TVK::SmartPtr<Label> line = n->value;
        if (line->getY() < WINDOW_TOP) {
            removeSprite(line);
            m_lLines.takeNode(n);
        } else {
            float x = 0.0f;
            float y = 0.0f;
            line->getPosition(&x, &y);
            line->setPosition(x, y - RISE_PER_SECOND * dt);
            // Hidden while its y is still at or below WINDOW_BOTTOM, so a line appears only once
            // it enters the window.
            line->setVisible(line->getY() < WINDOW_BOTTOM);
        }
        n = next;
    }
}

void DVCreditsMode::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id == ID_OK)
        endMode();
}
