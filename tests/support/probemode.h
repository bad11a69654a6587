#ifndef TESTSUPPORT_PROBEMODE_H
#define TESTSUPPORT_PROBEMODE_H

#include "gamemode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// An ordered record of calls, shared by the probe modes, the test platform,
// the recording video driver, the fake audio driver and the test application,
// so that a test sees the order across all of them.
class Journal {
public:
    void add(const std::string& line) { m_lines.push_back(line); }
    void clear() { m_lines.clear(); }
    const std::vector<std::string>& lines() const { return m_lines; }
    // The lines that start with prefix, in order.
    std::vector<std::string> with(const std::string& prefix) const;
    // The lines that start with none of the prefixes.
    std::vector<std::string> without(const std::vector<std::string>& prefixes) const;
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> m_lines;
};

// A mode that writes every call it receives to the journal as "name:call",
// answers its input handlers as told (false by default) and runs scripted
// actions when a call arrives. Its destruction is journalled as "name:~".
class ProbeMode : public GameMode {
public:
    typedef std::function<void(ProbeMode&)> Action;

    ProbeMode(const std::string& name, Journal* journal, int extraFlags = 0);
    ~ProbeMode() override;

    const std::string& name() const { return m_sName; }
    // The answer of a handler by call name ("onKeyDown", "onQuitRequest"...).
    void answer(const std::string& call, bool handled) { m_answers[call] = handled; }
    // Runs action each time call arrives, after it is journalled and before
    // the handler answers.
    void on(const std::string& call, Action action) { m_actions[call] = action; }
    int updates() const { return m_nUpdates; }
    float lastDt() const { return m_fLastDt; }

    void onBeginMode() override;
    void onEndMode() override;
    void onSuspendMode() override;
    void onBecomeTop() override;
    void onLoseTop(GameMode* newTop) override;
    bool onQuitRequest() override;
    void onSaveSettings() override;
    void onAppActivate() override;
    void onAppDeactivate() override;
    void update(float dt) override;
    bool onKeyDown(int key, int modifiers) override;
    bool onKeyUp(int key, int modifiers) override;
    bool onChar(int character) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    void onCustomMessage(int id) override;
    void onNotify(int code, intptr_t argument) override;

    // The probe's name, or "?" for another mode or null.
    static std::string nameOf(const GameMode* mode);

private:
    bool call(const std::string& name, const std::string& args = "");

    std::string m_sName;
    Journal* m_pJournal;
    std::map<std::string, bool> m_answers;
    std::map<std::string, Action> m_actions;
    int m_nUpdates;
    float m_fLastDt;
};

#endif
