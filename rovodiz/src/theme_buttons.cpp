// Button and tooltip pictures composed from a button style, kept in the
// application's image cache under names made from the request.
#include "theme.h"

#include "font.h"
#include "gameapp.h"
#include "image.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

TVK::SmartPtr<Image> Theme::createButtonImage(const char* caption, int32_t state, int32_t width,
                                              const char* styleName, bool literal)
{
    TVK_TRACE();
    TVK_ASSERT(caption);
    TVK_ASSERT(styleName);
    if (!hasButtonStyle(styleName))
        TVK_THROWF(TVK::FatalErrorException, "Unknown button style '%s'", styleName);
    if (state < BUTTON_NORMAL || state > BUTTON_DISABLED)
        TVK_THROWF(TVK::BadParmException, "Theme::createButtonImage : state %d is not 0..3", state);
    ButtonStyle* style = getButtonStyle(styleName);
    GameApp* app = GameApp::getApp();

    TVK::String captionText = TVK::String(caption).toLower();
    if (!literal && app->hasString(captionText))
        captionText = app->getString(captionText.c_str());

    // A literal caption has names of its own: a key of the same letters
    // shows something else.
    const TVK::String name = TVK::String::format("%s::%s::%s::%s_%d_%d", m_sName.c_str(), literal ? "LitBtn" : "Btn",
                                                 styleName, caption, style->bResize ? width : -1, state);
    if (app->isImageCached(name))
        return app->getImage(name);

    // The text picture is cached apart, so a button picture the cache let go
    // is rebuilt without drawing its text again. T is always a private copy:
    // the cached one keeps full opacity.
    const TVK::String textName = "Txt::" + name;
    TVK::SmartPtr<Image> text;
    if (app->isImageCached(textName)) {
        text = app->getImage(textName)->clone();
    } else {
        TVK::SmartPtr<Image> source;
        if (!literal && app->hasImage(m_sTextPrefix + captionText)) {
            source = app->getImage(m_sTextPrefix + captionText);
        } else if (!literal && app->hasImage(caption)) {
            source = app->getImage(caption);
        } else {
            TVK::SmartPtr<Font> font = getFont(style->sFont.length() ? style->sFont : TVK::String("Theme::Button"))
                                           ->clone();
            const char* shown = !literal && app->hasString(caption) ? app->getString(caption) : caption;
            source = app->createImage(font->getTextWidth(shown), 2 * font->getLineHeight(), true);
            font->drawText(source, source->getCanvasRect(), shown);
        }
        TVK::SmartPtr<Image> centred = source->clone();
        centred->setHotspot(centred->getWidth() / 2, centred->getHeight() / 2);
        app->cacheImage(textName, centred, false);
        text = centred->clone();
    }

    if (state == BUTTON_DISABLED) {
        if (text->hasAlpha()) {
            text->scaleAlpha(0x80);
        } else {
            // Surface alpha is a setting of the pixel store, which a clone
            // shares with the cached text picture until written.
            text->makePixelsPrivate();
            text->setAlpha(0x80);
        }
    }

    Image* back = style->lImage[state].get();
    if (!back)
        TVK_THROWF(TVK::BadStateException,
                   "Theme::createButtonImage : theme \"%s\" button style '%s' has no picture for state %d",
                   m_sName.c_str(), styleName, state);
    const int32_t backW = back->getWidth();
    const int32_t backH = back->getHeight();
    TVK::SmartPtr<Image> picture;
    if (style->bResize) {
        int32_t w = width != -1 ? width : text->getWidth() + 2 * style->nTextMargin;
        const int32_t caps = style->nCapLeft + style->nCapRight;
        const int32_t mid = backW - caps;
        if (mid <= 0)
            TVK_THROWF(TVK::BadStateException,
                       "Theme::createButtonImage : button style '%s' has caps %d and %d on a picture %d wide",
                       styleName, style->nCapLeft, style->nCapRight, backW);
        if (style->bTileCenter) {
            int32_t n = (w - caps) / mid + ((w - caps) % mid ? 1 : 0);
            if ((n - 1) * mid >= text->getWidth())
                n -= 1;
            w = n * mid + caps;
        }
        picture = app->createImage(w, backH, back->hasAlpha());
        for (int32_t x = style->nCapLeft; x < w - style->nCapRight; x += mid)
            picture->copyRectFrom(back, Rect(style->nCapLeft, 0, backW - style->nCapRight, backH), x, 0);
        picture->copyRectFrom(back, Rect(0, 0, style->nCapLeft, backH), 0, 0);
        picture->copyRectFrom(back, Rect(backW - style->nCapRight, 0, backW, backH), w - style->nCapRight, 0);
    } else {
        const int32_t w = backW > text->getWidth() ? backW : text->getWidth();
        picture = app->createImage(w, backH, back->hasAlpha());
        picture->copyFrom(back, (w - backW) / 2, 0);
    }

    picture->drawImage(text.get(), picture->getWidth() / 2 + style->lTextOffsetX[state],
                       picture->getHeight() / 2 + style->lTextOffsetY[state]);
    app->cacheImage(name, picture, false);
    return app->getImage(name);
}
