// The font base's text layout and the process-wide registry of font factories.
#include "font.h"

#include "image.h"

#include "tvk2/error.h"
#include "tvk2/hash.h"

namespace {

// Built on first use, so that a factory may register before main runs.
TVK::Hash<TVK::String, TVK::SmartPtr<FontFactory>>& registry()
{
    TVK_TRACE();
    static TVK::Hash<TVK::String, TVK::SmartPtr<FontFactory>> factories(97);
    return factories;
}

} // namespace

void registerFontFactory(const TVK::String& className, const TVK::SmartPtr<FontFactory>& factory)
{
    TVK_TRACE();
    // Names are stored in lower case, so "Bitmap" and "bitmap" name the same factory.
    registry().set(className.toLower(), factory);
}

TVK::SmartPtr<FontFactory> findFontFactory(const TVK::String& className)
{
    TVK_TRACE();
    const TVK::Hash<TVK::String, TVK::SmartPtr<FontFactory>>::Node* node = registry().findNode(className.toLower());
    return node ? node->value : TVK::SmartPtr<FontFactory>();
}

TVK::SmartPtr<Font> createFont(const TVK::String& className, const TVK::List<TVK::String>& arguments)
{
    TVK_TRACE();
    const TVK::String key = className.toLower();
    TVK::SmartPtr<FontFactory> factory = findFontFactory(key);
    // The message shows the lower-cased name.
    if (!factory)
        TVK_THROWF(TVK::FatalErrorException, "Can't find factory for font class '%s'", key.c_str());
    return factory->createFont(arguments);
}

// ---- Layout shared by every font kind

void Font::wrapText(const char* text, int32_t maxWidth, TVK::List<TVK::String>& lines)
{
    TVK_TRACE();
    // lines is cleared first, so a null or empty text gives no lines.
    lines.clear();
    if (!text || !*text)
        return;

    // Blanks separate words; a line feed ends its word and stays with it, and
    // one that starts a word is a word of its own.
    TVK::List<TVK::String> words;
    TVK::String word;
    // For example, "ab  c\nd" gives the words "ab", "c\n" and "d"; repeated blanks produce no
    // empty words.
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            if (!word.isEmpty())
                words.append(word);
            word = "";
        } else if (*p == '\n') {
            word += '\n';
            words.append(word);
            word = "";
        } else {
            word += *p;
        }
    }
    if (!word.isEmpty())
        words.append(word);

    TVK::String line;
    for (TVK::List<TVK::String>::Node* n = words.getHead(); n; n = n->next) {
        const TVK::String candidate = line.isEmpty() ? n->value : line + " " + n->value;
        // When the word does not fit, the line so far is emitted and the word starts the next
        // line.
        if (getTextWidth(candidate.c_str()) > maxWidth) {
            lines.append(line);
            line = n->value;
        } else {
            line = candidate;
        }
        const int32_t length = line.length();
        // A line ending in '\n' is emitted at once so that the next word starts a new line, and
        // the last word flushes whatever is left.
        if ((length > 0 && line.c_str()[length - 1] == '\n') || !n->next) {
            lines.append(line);
            line = "";
        }
    }
}

void Font::drawText(TVK::SmartPtr<Image> target, const Rect& box, const char* text)
{
    TVK_TRACE();
    // The box is copied so that the const overload can reuse the overload that reports the covered
    // area.
    Rect covered = box;
    drawText(target, covered, text);
}

void Font::drawText(TVK::SmartPtr<Image> target, Rect& box, const char* text)
{
    TVK_TRACE();
    const int32_t width = box.right - box.left;
    TVK::List<TVK::String> lines;
    wrapText(text, width, lines);
    const int32_t n = lines.getLength();
    const int32_t flags = getAlignment();
    // When a shadow is drawn, its offset widens the reported area by the shadow's reach.
    const int32_t shadowExtent = getDrawShadow() ? getShadowOffset() : 0;
    const int32_t lineHeight = getLineHeight();
    const int32_t spacing = getExtraLineSpacing();
    const bool justify = (flags & ALIGN_JUSTIFY) == ALIGN_JUSTIFY;

    int32_t y = box.top;
    if (flags & ALIGN_VCENTER)
        y = box.top + ((box.bottom - box.top) - spacing * (n - 1) - lineHeight * n) / 2;

    int32_t coveredRight = box.left;
    for (TVK::List<TVK::String>::Node* node = lines.getHead(); node; node = node->next) {
        const int32_t length = node->value.length();
        const bool endsParagraph = length > 0 && node->value.c_str()[length - 1] == '\n';
        // Trimming removes the paragraph's '\n' and any surrounding blanks before the line is
        // measured and drawn.
        const TVK::String line = node->value.trim();
        const int32_t w = getTextWidth(line.c_str());
        int32_t x = box.left;
        if (!justify) {
            if (flags & ALIGN_HCENTER)
                x = box.left + (width - w) / 2;
            else if (flags & ALIGN_RIGHT)
                x = box.right - w;
        }
        // Only a line that ends a paragraph with '\n' is drawn plainly; every other line is spread
        // to the full width.
        if (justify && !endsParagraph)
            drawJustifiedLine(target, x, y, width, line.c_str());
        else
            drawString(target, x, y, line.c_str());
        if (x + w + shadowExtent > coveredRight)
            coveredRight = x + w + shadowExtent;
        y += lineHeight + spacing;
    }
    // Justified lines span the whole width, so the covered area spans it too.
    if (justify)
        coveredRight = box.left + width + shadowExtent;
    // The bottom is y after the last line, so it includes one trailing line spacing.
    box = Rect(box.left, box.top, coveredRight, y);
}

void Font::drawJustifiedLine(TVK::SmartPtr<Image> target, int32_t x, int32_t y, int32_t width, const char* text)
{
    TVK_TRACE();
    const TVK::List<TVK::String> words = TVK::String(text ? text : "").split(" ");
    const int32_t count = words.getLength();
    if (count == 0)
        return;
    // A single word cannot be spread, so it is drawn as it is.
    if (count == 1) {
        drawString(target, x, y, text);
        return;
    }
    int32_t sum = 0;
    for (TVK::List<TVK::String>::Node* n = words.getHead(); n; n = n->next)
        sum += getTextWidth(n->value.c_str());
    // Integer division leaves any spare pixels at the right end. For example, a width of 100 with
    // words of 20, 30 and 20 gives a gap of (100 - 70) / 2 = 15.
    const int32_t gap = (width - sum) / (count - 1);
    int32_t pen = x;
    for (TVK::List<TVK::String>::Node* n = words.getHead(); n; n = n->next) {
        drawString(target, pen, y, n->value.c_str());
        pen += getTextWidth(n->value.c_str()) + gap;
    }
}

Rect Font::getTextRect(Rect box, const char* text)
{
    TVK_TRACE();
    TVK::List<TVK::String> lines;
    wrapText(text, box.right - box.left, lines);
    const int32_t n = lines.getLength();
    // No lines cover no height: the spacing between lines must not turn an
    // empty text into a box reaching above the top.
    int32_t bottom = n == 0 ? box.top : box.top + n * getLineHeight() + (n - 1) * getExtraLineSpacing();
    // The height is capped at the box's bottom even when the wrapped text needs more.
    if (bottom > box.bottom)
        bottom = box.bottom;
    return Rect(box.left, box.top, box.right, bottom);
}
