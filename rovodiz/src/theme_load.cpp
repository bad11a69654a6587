// The ".theme" file reader. One command per line, the command word compared
// lower-cased, "#" to the end of the line a comment, no quoting:
//
//   buttonstyle NAME                  buttonimage STATE PICTURE
//   buttontextoffset STATE X Y        buttonfont FONT
//   buttoncap LEFT [RIGHT]            resizebuttons WORD      tilecenter WORD
//   buttonsound EVENT SAMPLE          framestyle NAME
//   frame PART PICTURE [fixed]        decoration PART PICTURE [ignoresize]
//   border_udlr UP DOWN LEFT RIGHT    defaultcursor PICTURE [X Y]
//   longseparator PICTURE             shortseparator PICTURE  textprefix TEXT
//   sliderimages EMPTY FULL THUMB     sliderstyle emptyfull | frontback PICTURE
//   sliderrange START END             sliderscale MIN MAX
//   radiobuttonimages UNCHECKED CHECKED
//   imagecopy SOURCE TARGET           imageinspos PICTURE X Y
//   font NAME                         then a font block up to the line "}":
//     {   }   copy FONT   copysettings FONT   class CLASS ARGUMENTS...
//     textcolor R G B   shadowcolor R G B   shadowoffset N
//     textalign WORDS...   extralinespacing N   drawshadow WORD
//
// STATE is normal, pushed, highlight or disabled; PART one of the frame part
// names. Style, state, part and event names are lower-cased; font, picture and
// sample names are used as written.
#include "theme.h"

#include "audiodriver.h"
#include "font.h"
#include "gameapp.h"
#include "helpers.h"
#include "image.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/tokenfilereader.h"

#include <map>

class Theme::FileLoader {
public:
    FileLoader(Theme& theme, const TVK::String& name, const TVK::String& text)
        : m_theme(theme), m_sName(name), m_reader(text, name), m_nLine(0), m_pButton(nullptr), m_pFrame(nullptr)
    {
    }

    // Every failure gets the file and the line it arose on before its message.
    void run()
    {
        TVK_TRACE();
        try {
            if (m_theme.m_hBtnStyle.hasKey(""))
                delete m_theme.m_hBtnStyle.remove("");
            m_pButton = new ButtonStyle();
            m_theme.m_hBtnStyle.set("", m_pButton);
            m_pFrame = fileFrameStyle("");
            while (m_reader.nextLine()) {
                m_nLine = m_reader.getTextLine();
                runCommand();
            }
            checkButtonCaps();
        } catch (TVK::Exception& e) {
            e.setMessage(
                TVK::String::format("theme \"%s\" line %d: %s", m_sName.c_str(), m_nLine, e.getMessage()).c_str());
            throw;
        }
    }

private:
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    const TVK::String& arg(int32_t i) const { return m_reader.getTokens().nodeAt(i)->value; }
    int32_t intArg(int32_t i) const { return arg(i).toInt(); }
    int32_t tokenCount() const { return m_reader.getTokens().getLength(); }
    TVK::SmartPtr<Image> imageArg(int32_t i) const { return GameApp::getApp()->getImage(arg(i)); }

    static int32_t stateIndex(const TVK::String& word)
    {
        TVK_TRACE();
        static const char* const STATES[] = {"normal", "pushed", "highlight", "disabled"};
        const TVK::String key = word.toLower();
        for (int32_t state = 0; state < 4; ++state) {
            if (key == STATES[state])
                return state;
        }
        TVK_THROWF(TVK::BadStateException, "Theme::load : Unknown button state %s", key.c_str());
    }

    static int32_t partIndex(const TVK::String& word)
    {
        TVK_TRACE();
        const int32_t part = Theme::getFramePartIndex(word);
        if (part < 0)
            TVK_THROWF(TVK::BadStateException, "Theme::load : Unknown frame part %s", word.toLower().c_str());
        return part;
    }

    // A new empty style under the key, begun on the current line; a style it
    // replaces is deleted.
    FrameStyle* fileFrameStyle(const TVK::String& key)
    {
        TVK_TRACE();
        FrameStyle* style = new FrameStyle();
        style->nLine = m_nLine;
        if (m_theme.m_hFrmStyle.hasKey(key))
            delete m_theme.m_hFrmStyle.remove(key);
        m_theme.m_hFrmStyle.set(key, style);
        return style;
    }

    void runCommand()
    {
        TVK_TRACE();
        const TVK::String command = arg(0).toLower();
        // The style "" has no line of its own: its first frame line begins it.
        if (m_pFrame->nLine == 0 && (command == "frame" || command == "decoration" || command == "border_udlr"))
            m_pFrame->nLine = m_nLine;
        if (command == "buttonstyle") {
            const TVK::String key = arg(1).toLower();
            if (!m_theme.m_hBtnStyle.hasKey(key))
                m_theme.m_hBtnStyle.set(key, new ButtonStyle());
            m_pButton = m_theme.m_hBtnStyle.get(key);
        } else if (command == "buttonimage") {
            const int32_t state = stateIndex(arg(1));
            m_pButton->lImage[state] = imageArg(2);
        } else if (command == "buttontextoffset") {
            const int32_t state = stateIndex(arg(1));
            m_pButton->lTextOffsetX[state] = intArg(2);
            m_pButton->lTextOffsetY[state] = intArg(3);
        } else if (command == "buttonfont") {
            m_pButton->sFont = arg(1);
        } else if (command == "buttoncap") {
            const int32_t left = intArg(1);
            const int32_t right = tokenCount() > 2 ? intArg(2) : left;
            if (left < 0 || right < 0)
                TVK_THROWF(TVK::BadStateException, "Theme::load : negative button cap %d %d", left, right);
            m_pButton->nCapLeft = left;
            m_pButton->nCapRight = right;
            m_capLines[m_pButton] = m_nLine;
        } else if (command == "resizebuttons") {
            m_pButton->bResize = arg(1).toLower() != "false";
        } else if (command == "tilecenter") {
            m_pButton->bTileCenter = arg(1).toLower() == "true";
        } else if (command == "buttonsound") {
            const TVK::String event = arg(1).toLower();
            TVK::SmartPtr<Sample> sample = GameApp::getApp()->getSample(arg(2));
            m_theme.m_hBtnSounds.getOrCreate(event).append(sample);
        } else if (command == "framestyle") {
            m_pFrame = fileFrameStyle(arg(1).toLower());
        } else if (command == "frame") {
            runFrame();
        } else if (command == "decoration") {
            const int32_t part = partIndex(arg(1));
            TVK::SmartPtr<Image> picture = imageArg(2);
            Decoration* decoration = new Decoration();
            decoration->pImage = picture;
            decoration->bIgnoreSize = tokenCount() > 3 && arg(3).toLower() == "ignoresize";
            m_pFrame->lDecorations[part].append(decoration);
        } else if (command == "border_udlr") {
            m_pFrame->rBorder.top = intArg(1);
            m_pFrame->rBorder.bottom = intArg(2);
            m_pFrame->rBorder.left = intArg(3);
            m_pFrame->rBorder.right = intArg(4);
            m_pFrame->bBorderGiven = true;
        } else if (command == "defaultcursor") {
            TVK::SmartPtr<Image> cursor = imageArg(1);
            if (tokenCount() == 4)
                cursor->setHotspot(intArg(2), intArg(3));
            m_theme.setDefaultCursor(cursor);
        } else if (command == "longseparator") {
            m_theme.m_pLongSeparator = imageArg(1);
        } else if (command == "shortseparator") {
            m_theme.m_pShortSeparator = imageArg(1);
        } else if (command == "textprefix") {
            m_theme.m_sTextPrefix = arg(1);
        } else if (command == "sliderimages") {
            m_theme.m_pSliderEmpty = imageArg(1);
            m_theme.m_pSliderFull = imageArg(2);
            m_theme.m_pSliderThumb = imageArg(3);
        } else if (command == "sliderstyle") {
            const TVK::String style = arg(1).toLower();
            if (style == "emptyfull") {
                m_theme.m_eSliderStyle = 0;
            } else if (style == "frontback") {
                m_theme.m_eSliderStyle = 1;
                m_theme.m_sSliderStyleImage = arg(2);
            } else {
                TVK_THROWF(TVK::FatalErrorException, "Unknown slider style '%s'", arg(1).c_str());
            }
        } else if (command == "sliderrange") {
            m_theme.m_nSliderRangeStart = intArg(1);
            m_theme.m_nSliderRangeEnd = intArg(2);
        } else if (command == "sliderscale") {
            m_theme.m_fSliderScaleMin = arg(1).toFloat();
            m_theme.m_fSliderScaleMax = arg(2).toFloat();
        } else if (command == "radiobuttonimages") {
            m_theme.m_pRadioUnchecked = imageArg(1);
            m_theme.m_pRadioChecked = imageArg(2);
        } else if (command == "font") {
            runFontBlock(arg(1));
        } else if (command == "imagecopy") {
            // Kept: a copy has no file to be loaded again from.
            TVK::SmartPtr<Image> copy = imageArg(1)->clone();
            GameApp::getApp()->cacheImage(arg(2), copy, true);
        } else if (command == "imageinspos") {
            TVK::SmartPtr<Image> image = imageArg(1);
            image->setHotspot(parseAlignment(arg(2).trim(), image->getWidth()),
                              parseAlignment(arg(3).trim(), image->getHeight()));
        } else {
            TVK_THROWF(TVK::BadStateException, "Theme::load : Unknown command %s", command.c_str());
        }
    }

    void runFrame()
    {
        TVK_TRACE();
        partIndex(arg(1));
        TVK::SmartPtr<Image> picture = imageArg(2);
        // Frames tile and measure by part sizes: an empty part would divide
        // by zero or never fill its edge.
        if (picture->getWidth() < 1 || picture->getHeight() < 1)
            TVK_THROWF(TVK::BadStateException, "Theme::load : frame part %s picture '%s' is %d x %d pixels",
                       arg(1).toLower().c_str(), arg(2).c_str(), picture->getWidth(), picture->getHeight());
        bool fixed = false;
        for (int32_t i = 3; i < tokenCount(); ++i)
            fixed = fixed || arg(i).toLower() == "fixed";
        m_theme.setFramePart(m_pFrame, arg(1), picture, fixed);
    }

    // The lines after "font NAME" up to and including "}". The name is a
    // copy: reading the block's lines replaces the tokens.
    void runFontBlock(TVK::String name)
    {
        TVK_TRACE();
        const int32_t fontLine = m_nLine;
        TVK::SmartPtr<Font> font;
        for (;;) {
            if (!m_reader.nextLine()) {
                m_nLine = fontLine;
                TVK_THROWF(TVK::FatalErrorException, "Theme::loadFontSpec : font block %s has no closing \"}\"",
                           name.c_str());
            }
            m_nLine = m_reader.getTextLine();
            const TVK::String command = arg(0).toLower();
            if (command == "{")
                continue;
            if (command == "}") {
                if (!font)
                    TVK_THROWF(TVK::BadStateException,
                               "Theme::loadFontSpec : font block %s ends without a \"class\" or \"copy\" line",
                               name.c_str());
                m_theme.addFont(name, font);
                return;
            }
            if (command == "copy") {
                font = m_theme.getFont(arg(1))->clone();
                continue;
            }
            if (command == "class") {
                TVK::List<TVK::String> arguments;
                for (int32_t i = 2; i < tokenCount(); ++i)
                    arguments.append(arg(i));
                font = createFont(arg(1), arguments);
                continue;
            }
            const bool known = command == "copysettings" || command == "textcolor" || command == "shadowcolor" ||
                               command == "shadowoffset" || command == "textalign" ||
                               command == "extralinespacing" || command == "drawshadow";
            if (!known)
                TVK_THROWF(TVK::BadStateException, "Theme::loadFontSpec : Unknown command %s", command.c_str());
            // A setting has nothing to change before the block made its font.
            if (!font)
                TVK_THROWF(TVK::BadStateException,
                           "Theme::loadFontSpec : %s comes before the \"class\" or \"copy\" line of font block %s",
                           command.c_str(), name.c_str());
            runFontSetting(command, *font);
        }
    }

    // Red, green and blue from tokens 1 to 3, read in that order so that a
    // short line names its first missing token.
    Color colorArgs() const
    {
        const uint8_t red = static_cast<uint8_t>(intArg(1));
        const uint8_t green = static_cast<uint8_t>(intArg(2));
        const uint8_t blue = static_cast<uint8_t>(intArg(3));
        return Color(red, green, blue, 255);
    }

    void runFontSetting(const TVK::String& command, Font& font)
    {
        TVK_TRACE();
        if (command == "copysettings") {
            font.copySettings(*m_theme.getFont(arg(1)));
        } else if (command == "textcolor") {
            font.setTextColor(colorArgs());
        } else if (command == "shadowcolor") {
            font.setShadowColor(colorArgs());
        } else if (command == "shadowoffset") {
            font.setShadowOffset(intArg(1));
        } else if (command == "textalign") {
            int32_t flags = 0;
            for (int32_t i = 1; i < tokenCount(); ++i) {
                const TVK::String word = arg(i).toLower();
                if (word == "middle")
                    flags |= Font::ALIGN_CENTER;
                else if (word == "left")
                    flags |= Font::ALIGN_LEFT;
                else if (word == "right")
                    flags |= Font::ALIGN_RIGHT;
                else if (word == "top")
                    flags |= Font::ALIGN_TOP;
                else if (word == "bottom")
                    flags |= Font::ALIGN_BOTTOM;
                else if (word == "vcenter")
                    flags |= Font::ALIGN_VCENTER;
                else if (word == "hcenter")
                    flags |= Font::ALIGN_HCENTER;
                else if (word == "justify")
                    flags = Font::ALIGN_JUSTIFY;
            }
            font.setAlignment(flags);
        } else if (command == "extralinespacing") {
            font.setExtraLineSpacing(intArg(1));
        } else if (command == "drawshadow") {
            font.setDrawShadow(arg(1).toLower() == "true");
        }
    }

    // A resizing style cuts its pictures into caps and a centre that is
    // tiled: caps that leave no centre would divide by zero or never fill
    // the button.
    void checkButtonCaps()
    {
        TVK_TRACE();
        static const char* const STATES[] = {"normal", "pushed", "highlight", "disabled"};
        const TVK::List<TVK::String> names = m_theme.m_hBtnStyle.keys();
        for (TVK::List<TVK::String>::Node* n = names.getHead(); n; n = n->next) {
            ButtonStyle* style = m_theme.m_hBtnStyle.get(n->value);
            if (!style->bResize)
                continue;
            for (int32_t state = 0; state < 4; ++state) {
                const Image* picture = style->lImage[state].get();
                // Summed wide: two large caps must not wrap round to a small total.
                if (!picture || static_cast<int64_t>(style->nCapLeft) + style->nCapRight < picture->getWidth())
                    continue;
                const auto line = m_capLines.find(style);
                m_nLine = line != m_capLines.end() ? line->second : m_nLine;
                TVK_THROWF(TVK::BadStateException,
                           "Theme::load : button style '%s': caps %d and %d leave no centre in the %d pixels of "
                           "its %s picture",
                           n->value.c_str(), style->nCapLeft, style->nCapRight, picture->getWidth(),
                           STATES[state]);
            }
        }
    }

    Theme& m_theme;
    TVK::String m_sName;
    TVK::TokenFileReader m_reader;
    int32_t m_nLine;                    // the line being carried out, for errors
    ButtonStyle* m_pButton;             // the current styles, owned by the theme
    FrameStyle* m_pFrame;
    std::map<ButtonStyle*, int32_t> m_capLines;     // each style's last "buttoncap" line
};

void Theme::load(const TVK::String& name)
{
    TVK_TRACE();
    m_sName = name;
    m_sTextPrefix = name + "::";
    m_nSliderRangeStart = -1;
    m_nSliderRangeEnd = -1;
    m_fSliderScaleMin = 1.0f;
    m_fSliderScaleMax = 1.0f;
    m_eSliderStyle = 0;
    TVK::SmartPtr<TVK::Resource> resource = GameApp::getApp()->getResource(name);
    TVK::String text;
    try {
        text = resource->asText(name);
    } catch (TVK::BadStreamFormatException& e) {
        // A NUL gets the same lead, 'theme "NAME" line N: ', as every other fault.
        e.setMessage(("theme " + TVK::String(e.getMessage())).c_str());
        throw;
    }
    FileLoader loader(*this, name, text);
    loader.run();
    computeFrameBorders();
}
