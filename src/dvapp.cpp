#include "dvapp.h"

#include "tvk2/error.h"

const float DravonikApp::LOGO_SECONDS = 3.0f;

namespace {

// Lookup order: a name in an earlier pack hides the same name in a later one,
// so the shared pictures of "common.dat" win over the case packs, and the
// language pack is searched last.
const char* const RESOURCE_PACKS[] = {
    "common.dat", "audio.dat",   "case_1.dat",  "case_2.dat",  "case_3.dat",  "case_4.dat",  "map.dat",
    "case_5.dat", "case_6.dat",  "case_7.dat",  "case_8.dat",  "case_9.dat",  "case_10.dat", "case_11.dat",
    "case_12.dat", "case_13.dat", "case_14.dat", "case_15.dat", "case_16.dat", "cases.dat",
};
// Folders need not exist; the movies are opened by path from here.
const char* const RESOURCE_FOLDERS[] = {"../resources/cutscenes", "cutscenes"};
const char* const LANGUAGE_PACK = "lang_en.dat";
const char* const STRING_TABLES[] = {"nontranslated.txt", "messages.txt"};

}

DravonikApp::DravonikApp() : GameApp()
{
    TVK_TRACE();
}

DravonikApp::~DravonikApp()
{
    TVK_TRACE();
}

void DravonikApp::mountResources()
{
    TVK_TRACE();
    for (const char* pack : RESOURCE_PACKS)
        addResourceFile(pack, false);
    for (const char* folder : RESOURCE_FOLDERS)
        addResourceFolder(folder, false);
    addResourceFile(LANGUAGE_PACK, false);
    for (const char* table : STRING_TABLES)
        loadStrings(table);
}

void DravonikApp::onVideoModeChanged()
{
    TVK_TRACE();
    GameApp::onVideoModeChanged();
    // The SDL video driver centres the window itself before every windowed
    // mode set (SDL 1.2 places a window only when it creates it), so there is
    // nothing left to move here.
}
