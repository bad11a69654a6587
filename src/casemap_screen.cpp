// The city map's screen: its fixed pictures, the places with their labels,
// the scrolling sky and the clicks on the places.
#include "casemap.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <algorithm>
#include <vector>

namespace {

// Depths of the map's layers.
const int32_t SKY_DEPTH = 1;
const int32_t BACKGROUND_DEPTH = 6;
const int32_t RIVER_DEPTH = 7;
const int32_t OVERLAY_DEPTH = 8;
const int32_t PLACE_DEPTH = 9;
const int32_t FRAME_DEPTH = 10;
const int32_t LABEL_DEPTH = 11;

// A label sits this far under its place's sprite, on a backing this much
// wider on each side and this opaque.
const float LABEL_GAP = 10.0f;
const int32_t LABEL_BORDER = 2;
const int32_t LABEL_BACKING_ALPHA = 192;
// A label moved off its spot stays on the parchment: below the title
// plate, above the frame's lower edge.
const int32_t LABEL_TOP = 116;
const int32_t LABEL_BOTTOM = 588;
// Rows further down that a crowded label may take.
const int32_t LABEL_EXTRA_ROWS = 3;

bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A place with its own frames ("<place>b_01", ...) gets the full template.
const char* const FULL_TEMPLATE = "map_location.template";
const char* const MINIMAL_TEMPLATE = "map_location_minimal.template";

}  // namespace

const float CaseMap::SKY_SPEED = 6.0f;

namespace {

const char* const BACKGROUND_IMAGE = "map_background";
const char* const FRAME_IMAGE = "map_frame";
const char* const SKY_IMAGE = "sky_bg";
const char* const RIVER_ANIMATION = "map_river.anim";
const char* const OVERLAY_IMAGE_FORMAT = "map_location%da";

}  // namespace

void CaseMap::listScreenResources(TVK::List<TVK::String>& images, TVK::List<TVK::String>& animations)
{
    PlayMode::listScreenResources(images, animations);
    images.append(BACKGROUND_IMAGE);
    images.append(FRAME_IMAGE);
    images.append(SKY_IMAGE);
    for (int32_t i = 1; i <= OVERLAY_COUNT; ++i)
        images.append(TVK::String::format(OVERLAY_IMAGE_FORMAT, i));
    animations.append(RIVER_ANIMATION);
}

void CaseMap::buildMapScreen()
{
    TVK_TRACE();
    GameApp* app = getApp();
    addSprite(new Sprite(BACKGROUND_IMAGE, MAP_LEFT, 0, BACKGROUND_DEPTH));
    addSprite(new Sprite(FRAME_IMAGE, MAP_LEFT, 0, FRAME_DEPTH));
    m_pSky[0] = new Sprite(SKY_IMAGE, MAP_LEFT, 0, SKY_DEPTH);
    addSprite(m_pSky[0]);
    m_pSky[1] = new Sprite(SKY_IMAGE, MAP_LEFT + m_pSky[0]->getImage()->getWidth(), 0, SKY_DEPTH);
    addSprite(m_pSky[1]);
    m_fSkyX = static_cast<float>(MAP_LEFT);

    TVK::SmartPtr<AnimSprite> river(new AnimSprite(app->getAnimation(RIVER_ANIMATION), MAP_LEFT, 0, RIVER_DEPTH));
    river->addController(new SCPlayAnimation(false));
    addSprite(TVK::SmartPtr<Sprite>(river.get()));
    m_lOverlays.clear();
    for (int32_t i = 1; i <= OVERLAY_COUNT; ++i) {
        TVK::SmartPtr<Sprite> overlay(
            new Sprite(TVK::String::format(OVERLAY_IMAGE_FORMAT, i).c_str(), MAP_LEFT, 0, OVERLAY_DEPTH));
        addSprite(overlay);
        m_lOverlays.append(overlay);
    }
}

Location* CaseMap::createLocation(const TVK::String& name, int x, int y)
{
    TVK_TRACE();
    GameApp* app = getApp();
    Location* location = new Location();
    m_lLocations.append(location);
    location->m_sName = name;
    location->m_sDescription = name;

    const char* templateName = app->hasImage(name + "b_01") ? FULL_TEMPLATE : MINIMAL_TEMPLATE;
    TVK::List<TVK::String> params;
    params.append(name);
    TVK::SmartPtr<Animation> animation = app->getAnimationWithParams(templateName, name.c_str(), params);
    location->m_pSprite = new AnimSprite(animation, x + MAP_LEFT, y, PLACE_DEPTH);
    addSprite(TVK::SmartPtr<Sprite>(location->m_pSprite.get()));
    location->m_pSprite->play("active", 0.0f, -1);
    location->m_sScene = "";
    location->m_nGameType = LOCATION_NONE;

    const Rect bounds = location->m_pSprite->getBounds();
    location->m_labelPos = Point(static_cast<float>((bounds.left + bounds.right) / 2),
                                 static_cast<float>(bounds.bottom) + LABEL_GAP);
    location->m_bLabelPosSet = false;
    setLocationEnabled(location, false);
    return location;
}

void CaseMap::setLocationEnabled(Location* location, bool enabled)
{
    TVK_TRACE();
    TVK_ASSERT(location);
    location->m_bEnabled = enabled;
    if (location->m_pSprite)
        location->m_pSprite->setVisible(enabled);
    refreshLocationLabels();
}

void CaseMap::refreshLocationLabels()
{
    TVK_TRACE();
    for (TVK::ListNode<TVK::SmartPtr<Label>>* n = m_lLabels.getHead(); n; n = n->next)
        removeSprite(TVK::SmartPtr<Sprite>(n->value.get()));
    m_lLabels.clear();
    for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next) {
        const Location* location = n->value;
        if (!location->m_bEnabled)
            continue;
        TVK::SmartPtr<Label> label = createLocationLabel(location->m_sDescription);
        placeLocationLabel(label, static_cast<int>(location->m_labelPos.x), static_cast<int>(location->m_labelPos.y),
                           !location->m_bLabelPosSet);
        // A spot that the script chose stays where it is.
        if (!location->m_bLabelPosSet)
            moveLabelClear(label, location);
        m_lLabels.append(label);
    }
}

TVK::SmartPtr<Label> CaseMap::createLocationLabel(const TVK::String& text)
{
    TVK_TRACE();
    TVK::SmartPtr<Label> label(new Label(text.c_str(), 0, 0, LABEL_DEPTH));
    addSprite(TVK::SmartPtr<Sprite>(label.get()));
    label->setFont(getStyle("Dravonik::CurLocation"));
    TVK::SmartPtr<Image> backing =
        createImage(label->getWidth() + 2 * LABEL_BORDER, label->getHeight() + 2 * LABEL_BORDER, false);
    backing->setHotspot(LABEL_BORDER, LABEL_BORDER);
    backing->setAlpha(LABEL_BACKING_ALPHA);
    label->setBackground(backing);
    return label;
}

void CaseMap::placeLocationLabel(const TVK::SmartPtr<Label>& label, int x, int y, bool centred)
{
    const int width = label->getWidth();
    if (centred)
        x -= width / 2;
    if (x + width > LABEL_RIGHT)
        x = LABEL_RIGHT - width;
    if (x < LABEL_LEFT)
        x = LABEL_LEFT;
    label->setPosition(x, y);
}

void CaseMap::moveLabelClear(const TVK::SmartPtr<Label>& label, const Location* location)
{
    // A label must stay on the parchment and not hide another label or a
    // place to click, its own included: with several places offered, long
    // step texts run into their neighbours, and places near the frame's
    // lower edge would put theirs below the screen. It names its place, so
    // it stands at the nearest spot that is clear; of spots equally near,
    // one that hides no place's picture on the map.
    auto clear = [&]() {
        const Rect bounds = label->getBounds();
        if (bounds.top < LABEL_TOP || bounds.bottom > LABEL_BOTTOM)
            return false;
        for (TVK::ListNode<TVK::SmartPtr<Label>>* n = m_lLabels.getHead(); n; n = n->next)
            if (overlaps(bounds, n->value->getBounds()))
                return false;
        for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next)
            if (n->value->m_bEnabled && n->value->m_pSprite && overlaps(bounds, n->value->m_pSprite->getBounds()))
                return false;
        return true;
    };
    auto hidesPicture = [&]() {
        const Rect bounds = label->getBounds();
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lOverlays.getHead(); n; n = n->next)
            if (overlaps(bounds, n->value->getBounds()))
                return true;
        return false;
    };
    if ((clear() && !hidesPicture()) || !location->m_pSprite)
        return;
    const Point first = label->getPosition();
    const Rect place = location->m_pSprite->getBounds();
    const int gap = static_cast<int>(LABEL_GAP);
    const int width = label->getWidth();
    const int height = label->getHeight();
    const int row = height + 2 * LABEL_BORDER + 2;
    const int centreX = (place.left + place.right) / 2;
    const int centreY = (place.top + place.bottom) / 2 - height / 2;
    // Under, over and beside the place, flush with its middle or either
    // edge, then rows further out above and below.
    std::vector<Point> spots;
    for (int step = 0; step <= LABEL_EXTRA_ROWS; ++step) {
        const int below = place.bottom + gap + step * row;
        const int above = place.top - gap - height - step * row;
        for (int y : {below, above})
            for (int x : {centreX - width / 2, place.left, place.right - width})
                spots.push_back(Point(static_cast<float>(x), static_cast<float>(y)));
        if (step > 0)
            continue;
        for (int y : {centreY, place.top, place.bottom - height}) {
            spots.push_back(Point(static_cast<float>(place.right + gap), static_cast<float>(y)));
            spots.push_back(Point(static_cast<float>(place.left - gap - width), static_cast<float>(y)));
        }
    }
    // The gap between the label and its place, the squared distance of
    // their nearest edges.
    auto distance = [&]() {
        const Rect r = label->getBounds();
        const int dx = std::max({0, place.left - r.right, r.left - place.right});
        const int dy = std::max({0, place.top - r.bottom, r.top - place.bottom});
        return dx * dx + dy * dy;
    };
    bool found = false;
    Point best = first;
    int bestDistance = 0;
    bool bestHides = true;
    for (const Point& spot : spots) {
        placeLocationLabel(label, static_cast<int>(spot.x), static_cast<int>(spot.y), false);
        if (!clear())
            continue;
        const int d = distance();
        const bool hides = hidesPicture();
        if (!found || d < bestDistance || (d == bestDistance && bestHides && !hides)) {
            found = true;
            best = label->getPosition();
            bestDistance = d;
            bestHides = hides;
        }
    }
    // Nowhere clear: the first spot.
    label->setPosition(best.x, best.y);
}

Location* CaseMap::locationAt(int x, int y) const
{
    for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next) {
        Location* location = n->value;
        if (!location->m_bEnabled || !location->m_pSprite)
            continue;
        const Rect bounds = location->m_pSprite->getBounds();
        if (bounds.left <= x && x < bounds.right && bounds.top <= y && y < bounds.bottom)
            return location;
    }
    return nullptr;
}

int CaseMap::countEnabledLocations() const
{
    int count = 0;
    for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next)
        count += n->value->m_bEnabled ? 1 : 0;
    return count;
}

void CaseMap::update(float dt)
{
    for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next)
        if (n->value->m_pSprite)
            n->value->m_pSprite->update(dt);
    if (!m_pSky[0] || !m_pSky[0]->getImage())
        return;
    const float width = static_cast<float>(m_pSky[0]->getImage()->getWidth());
    m_fSkyX -= SKY_SPEED * dt;
    if (m_fSkyX < MAP_LEFT - width)
        m_fSkyX += width;
    m_pSky[0]->setPosition(m_fSkyX, m_pSky[0]->getPosition().y);
    m_pSky[1]->setPosition(m_fSkyX + width, m_pSky[1]->getPosition().y);
}

bool CaseMap::onMouseMove(int, int)
{
    return true;
}

bool CaseMap::onMouseButtonUp(int, int x, int y)
{
    TVK_TRACE();
    Location* location = locationAt(x, y);
    if (!location)
        return false;
    getApp()->playSample(getSample("sfx_map_select"), 0, -1);
    launchLocation(location, true);
    setLocationEnabled(location, false);
    if (countEnabledLocations() == 0)
        m_bAwaitingLocations = false;
    return true;
}
