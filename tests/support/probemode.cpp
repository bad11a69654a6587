/*
 * Implements the test journal and a scriptable game mode. Journal keeps lines in arrival order and
 * filters them by prefix or exact match. Each ProbeMode handler goes through call(), which
 * journals the call with its arguments, runs any action scripted for it and returns the scripted
 * answer, so a test can both observe and steer how the application drives its modes.
 */
#include "probemode.h"

#include "tvk2/error.h"

#include <utility>

std::vector<std::string> Journal::with(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& line : m_lines) {
        // compare() over the prefix length matches only lines that begin with prefix; an empty
        // prefix matches every line.
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    }
    return out;
}

std::vector<std::string> Journal::without(const std::vector<std::string>& prefixes) const
{
    std::vector<std::string> out;
    for (const std::string& line : m_lines) {
        bool skip = false;
        for (const std::string& prefix : prefixes)
            skip = skip || line.compare(0, prefix.size(), prefix) == 0;
        if (!skip)
            out.push_back(line);
    }
    return out;
}

bool Journal::contains(const std::string& line) const
{
    for (const std::string& l : m_lines) {
        if (l == line)
            return true;
    }
    return false;
}

ProbeMode::ProbeMode(const std::string& name, Journal* journal, int extraFlags)
    : GameMode(extraFlags), m_sName(name), m_pJournal(journal), m_nUpdates(0), m_fLastDt(0.0f)
{
}

ProbeMode::~ProbeMode()
{
    // The journal is written during destruction, so it must outlive every probe that uses it.
    m_pJournal->add(m_sName + ":~");
}

std::string ProbeMode::nameOf(const GameMode* mode)
{
    // dynamic_cast yields null both for a null mode and for a mode that is not a probe.
    const ProbeMode* probe = dynamic_cast<const ProbeMode*>(mode);
    return probe ? probe->name() : std::string("?");
}

bool ProbeMode::call(const std::string& name, const std::string& args)
{
    // Journalling comes first, so any lines the action writes follow this call's line.
    m_pJournal->add(m_sName + ":" + name + args);
    auto action = m_actions.find(name);
    // The action runs from a copy because calling on() from inside it would overwrite this map
    // entry and destroy the function while it executes.
    if (action != m_actions.end()) {
        // The action may replace itself.
        Action run = action->second;
        run(*this);
    }
    auto answer = m_answers.find(name);
    // A call with no scripted answer returns false.
    return answer != m_answers.end() && answer->second;
}

void ProbeMode::onBeginMode()
{
    call("onBeginMode");
}

void ProbeMode::onEndMode()
{
    call("onEndMode");
    GameMode::onEndMode();
}

void ProbeMode::onSuspendMode()
{
    call("onSuspendMode");
}

void ProbeMode::onBecomeTop()
{
    call("onBecomeTop");
}

void ProbeMode::onLoseTop(GameMode* newTop)
{
    call("onLoseTop", "(" + nameOf(newTop) + ")");
}

bool ProbeMode::onQuitRequest()
{
    return call("onQuitRequest");
}

void ProbeMode::onSaveSettings()
{
    call("onSaveSettings");
}

void ProbeMode::onAppActivate()
{
    call("onAppActivate");
}

void ProbeMode::onAppDeactivate()
{
    call("onAppDeactivate");
}

void ProbeMode::update(float dt)
{
    // Counted before the action runs, so an action already sees this update in updates().
    ++m_nUpdates;
    m_fLastDt = dt;
    call("update");
}

bool ProbeMode::onKeyDown(int key, int modifiers)
{
    return call("onKeyDown", "(" + std::to_string(key) + "," + std::to_string(modifiers) + ")");
}

bool ProbeMode::onKeyUp(int key, int modifiers)
{
    return call("onKeyUp", "(" + std::to_string(key) + "," + std::to_string(modifiers) + ")");
}

bool ProbeMode::onChar(int character)
{
    return call("onChar", "(" + std::to_string(character) + ")");
}

bool ProbeMode::onMouseMove(int x, int y)
{
    return call("onMouseMove", "(" + std::to_string(x) + "," + std::to_string(y) + ")");
}

bool ProbeMode::onMouseButtonUp(int button, int x, int y)
{
    return call("onMouseButtonUp",
                "(" + std::to_string(button) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
}

bool ProbeMode::onMouseButtonDown(int button, int x, int y)
{
    return call("onMouseButtonDown",
                "(" + std::to_string(button) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
}

void ProbeMode::onCustomMessage(int id)
{
    call("onCustomMessage", "(" + std::to_string(id) + ")");
}

void ProbeMode::onNotify(int code, intptr_t argument)
{
    call("onNotify", "(" + std::to_string(code) + "," + std::to_string(argument) + ")");
}
