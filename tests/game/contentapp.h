// The game's start-up in miniature over the generated packs, for the tests
// that read them: the SDL platform (images through SDL_image, fonts through
// SDL_ttf, sound through SDL_mixer on SDL's dummy audio), a recording video
// driver, the packs and the movie folder mounted in the start-up's order, and
// the English texts.
#ifndef DRAVONIK_TESTS_CONTENTAPP_H
#define DRAVONIK_TESTS_CONTENTAPP_H

#include "caseinfo.h"
#include "casemap.h"
#include "dvplayer.h"
#include "gameapp.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "sdl_audio.h"
#include "sdl_platform.h"
#include "testplatform.h"

#include <gtest/gtest.h>

#include "tvk2/list.h"

#include <functional>
#include <string>

inline const std::string CONTENT = DRAVONIK_CONTENT_DIR;

// The start-up's mount order: a name in an earlier provider hides the same
// name in a later one.
inline const char* const PACKS[] = {"common.dat",  "audio.dat",   "case_1.dat",  "case_2.dat",  "case_3.dat",
                                    "case_4.dat",  "map.dat",     "case_5.dat",  "case_6.dat",  "case_7.dat",
                                    "case_8.dat",  "case_9.dat",  "case_10.dat", "case_11.dat", "case_12.dat",
                                    "case_13.dat", "case_14.dat", "case_15.dat", "case_16.dat", "cases.dat"};

class ContentApp : public GameApp {
public:
    explicit ContentApp(Journal* journal)
    {
        SDLPlatform* platform = new SDLPlatform();
        platform->setVideoDriver(new RecordingVideoDriver(journal));
        platform->setAudioDriver(new SDLAudioDriver());
        setPlatform(platform);
        initialize(800, 600, 0, TVK::SmartPtr<Image>());
        for (const char* pack : PACKS)
            addResourceFile((CONTENT + "/" + pack).c_str(), false);
        addResourceFolder((CONTENT + "/cutscenes").c_str(), false);
        addResourceFile((CONTENT + "/lang_en.dat").c_str(), false);
        loadStrings("nontranslated.txt");
        loadStrings("messages.txt");
    }
};

// A suite of tests sharing one such application, made before its first test
// and deleted after its last, with the log in a temporary file.
class ContentSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_log = new TempLog();
        s_journal = new Journal();
        s_app = new ContentApp(s_journal);
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        delete s_journal;
        delete s_log;
        s_app = nullptr;
        s_journal = nullptr;
        s_log = nullptr;
    }

    static inline TempLog* s_log = nullptr;
    static inline Journal* s_journal = nullptr;
    static inline ContentApp* s_app = nullptr;
};

// Each case's script read by the city map's own reader; the visitor sees
// every place each step enables.
inline void forEachPlace(const std::function<void(int32_t caseId, const Location& place)>& visit)
{
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    for (int32_t caseId = 1; caseId <= DravonikPlayer::CASE_COUNT; ++caseId) {
        const std::string script = "case" + std::string(caseId < 10 ? "0" : "") + std::to_string(caseId) + ".txt";
        if (!GameApp::getApp()->hasResource(script.c_str())) {
            ADD_FAILURE() << "case " << caseId << " has no " << script;
            continue;
        }
        CaseMap map(books.at(caseId - 1));
        map.loadCaseScript(caseId);
        for (const TVK::ListNode<CaseStep*>* n = map.getSteps().getHead(); n; n = n->next)
            for (const TVK::ListNode<Location*>* a = n->value->m_lActivations.getHead(); a; a = a->next)
                visit(caseId, *a->value);
    }
    books.deleteAll();
}

#endif
