#ifndef DRAVONIK_SELECTCASE_H
#define DRAVONIK_SELECTCASE_H

#include "caseinfo.h"

#include "gamemode.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

// The case shelf, between the main menu and a case: one book per case of
// the case list, open books leading to their case book page, a ribbon on
// every solved case, the count of hats found, and the tubes that open the
// colour code-breaking game once every hat is found. A profile with a case
// in progress is taken straight to that case's page. The shelf owns the case
// records; the page and the city map borrow them and end before it does.
class SelectCase : public GameMode {
public:
    // Commands of the buttons and the case book page.
    enum { CMD_HELP = 1, CMD_MENU = 2, CMD_HATS = 3 };

    SelectCase();
    ~SelectCase() override;

    void onBeginMode() override;
    void onBecomeTop() override;
    // Escape leaves for the main menu; every key is taken.
    bool onKeyDown(int key, int modifiers) override;
    // Highlights the book under the pointer; the tubes' tooltip.
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    void onCustomMessage(int id) override;

    // The case list, then each book's title pictures and sprite.
    void loadCases();
    // A new record of the shelf, which owns it.
    CaseBook* addBook(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom);
    CaseBook* findBook(int32_t id) const;
    // Open and locked books as the current profile has them, and a ribbon
    // on every case solved.
    void refreshBooks();
    // The open book under the pointer shows its highlight picture.
    void highlightBooks();
    // The first open book whose rectangle holds the point, or null.
    CaseBook* bookAt(int32_t x, int32_t y) const;

    const TVK::List<CaseBook*>& getBooks() const { return m_lBooks; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getRibbons() const { return m_lRibbons; }
    TVK::SmartPtr<Sprite> getTubes() const { return m_pTubes; }
    TVK::SmartPtr<Label> getTooltip() const { return m_pTooltip; }
    TVK::SmartPtr<Label> getHatsLabel() const { return m_pHatsLabel; }

private:
    SelectCase(const SelectCase&) = delete;
    SelectCase& operator=(const SelectCase&) = delete;

    // Draws the book's text into its three title pictures.
    void makeTitlePictures(CaseBook* book, const TVK::SmartPtr<Font>& font);
    // The count of hats found, centred on the counter's place.
    void showHatsCount();
    void removeTooltip();

    TVK::List<CaseBook*> m_lBooks;
    TVK::List<TVK::SmartPtr<Sprite>> m_lRibbons;
    TVK::SmartPtr<Sprite> m_pTubes;
    TVK::SmartPtr<Label> m_pTooltip;
    TVK::SmartPtr<Label> m_pHatsLabel;
};

#endif
