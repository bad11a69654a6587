#ifndef AUTOPLAY_PLAYSTEPS_H
#define AUTOPLAY_PLAYSTEPS_H

#include "autoplayer.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

// The screens saved on the way: one picture per name, and one line each on
// the standard output. A null Screens saves nothing.
class Screens {
public:
    explicit Screens(const std::string& folder) : m_sFolder(folder) {}

    // The top mode as screenName(top, variant); false (nothing saved) when
    // that name was saved before.
    bool shoot(Autoplayer& player, const std::string& variant = "");
    bool has(const std::string& name) const { return m_names.count(name) != 0; }
    int32_t count() const { return static_cast<int32_t>(m_names.size()); }
    // Called with each new screen, on top, in place of saving its picture.
    void setObserver(const std::function<void(Autoplayer&, const std::string&)>& observer)
    {
        m_observer = observer;
    }

private:
    std::string m_sFolder;
    std::set<std::string> m_names;
    std::function<void(Autoplayer&, const std::string&)> m_observer;
};

// How a case ended.
struct CaseResult {
    int32_t score = 0;
    int32_t seconds = 0;
    // Places played: each launch of a place from the city map.
    int32_t steps = 0;
};

// Once the screen on top has settled (fades and openings done), its picture,
// once per name; nothing without screens.
void settleAndShoot(Autoplayer& player, Screens* screens, const std::string& variant = "");

// The movies played in cases so far, by name ("c03_theatre"), each once.
const std::set<std::string>& moviesSeen();

// The logos, the start-up video and a new profile of the name, up to the
// main menu with its logo sequence played.
void startToMainMenu(Autoplayer& player, Screens* screens, const std::string& profileName);
// The main menu's play button, up to the case shelf with its tips closed.
void enterShelf(Autoplayer& player, Screens* screens);
// From the shelf: opens the case's book, starts it and plays every place
// until the page signs the case, then closes the page. A case that cannot be
// opened, is lost or stops moving throws AutoplayFailure.
CaseResult playCase(Autoplayer& player, int32_t caseId, Screens* screens);
// The same from the case's page on top (the main menu's play button opens
// the page of a case in progress).
CaseResult playCaseFromPage(Autoplayer& player, int32_t caseId, Screens* screens);
// From the shelf back to the main menu.
void leaveShelf(Autoplayer& player);
// The quit button and the exit question's yes, until the game quits.
void quitFromMainMenu(Autoplayer& player, Screens* screens);

// Closes a tip, a message or a dialog on top whose way out is known; false
// when the top is none of them.
bool dismissPopup(Autoplayer& player, Screens* screens);

#endif
