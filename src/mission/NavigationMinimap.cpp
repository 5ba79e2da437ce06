/*
 * Rasterises the navigation mesh into a sprite and lays pooled markers over it. DrawMap sets
 * worldMin_ and worldSize_, and MapPoint uses the same two values, which keeps markers aligned
 * with the picture; until a drawing succeeds they describe a 100-unit square around the origin.
 * Refresh decides who is tracked and LateUpdate moves the markers each frame. Start fills the pool
 * before calling Refresh, because the pool's size limits the tracked list.
 */
#include "mission/NavigationMinimap.h"

#include <algorithm>
#include <cmath>

#include "mission/NavigationObjective.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/framework/AI.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/ui/Sprite.h"

using namespace rifle;

RIFLEMAN_COMPONENT(NavigationMinimap);

void NavigationMinimap::Describe(TypeInfo<NavigationMinimap>& t) {
    t.field("player", &NavigationMinimap::player)
        .field("map", &NavigationMinimap::map)
        .field("playerMarker", &NavigationMinimap::playerMarker)
        .field("markerTemplate", &NavigationMinimap::markerTemplate)
        .field("maxMarkers", &NavigationMinimap::maxMarkers)
        .field("resolution", &NavigationMinimap::resolution)
        .field("enemyRange", &NavigationMinimap::enemyRange)
        .field("refreshInterval", &NavigationMinimap::refreshInterval)
        .field("walkableColor", &NavigationMinimap::walkableColor)
        .field("backgroundColor", &NavigationMinimap::backgroundColor)
        .field("enemyColor", &NavigationMinimap::enemyColor)
        .field("partnerColor", &NavigationMinimap::partnerColor)
        .field("enemiesShown", &NavigationMinimap::enemiesShown)
        .field("objectivesShown", &NavigationMinimap::objectivesShown)
        .operation("DrawMap", &NavigationMinimap::DrawMap);
}

void NavigationMinimap::Start() {
    if (!player)
        if (GameObject* p = GameObject::FindWithTag("Player")) player = p->transform();
    // The lower bound keeps the picture from being empty, and the upper one holds its pixels to 4
    // MiB (1024 x 1024 x 4 bytes).
    resolution = std::clamp(resolution, 8, 1024);
    maxMarkers = std::clamp(maxMarkers, 0, 256);
    Image* img = map.get();
    // Without a map image or a template the pool stays empty, so Refresh tracks nothing and only
    // the player marker can move.
    if (img && markerTemplate) {
        for (int i = 0; i < maxMarkers; ++i) {
            GameObject* m = Instantiate(markerTemplate, img->transform());
            RectTransform* rt = m ? m->GetComponent<RectTransform>() : nullptr;
            if (!rt) {
                Log::Error("NavigationMinimap on " + ObjectPath(gameObject()) + ": markerTemplate has no RectTransform");
                if (m) Destroy(m);
                break;
            }
            m->SetActive(false);
            pool_.push_back(rt);
        }
    }
    tracked_.reserve(static_cast<size_t>(maxMarkers));
    DrawMap();
    Refresh();
}

bool NavigationMinimap::DrawMap() {
    const NavMeshSystem* nav = GetSystem<NavMeshSystem>();
    Image* img = map.get();
    if (!nav || !img) return false;
    // Recorded before the check for triangles, so an empty mesh is not collected again every
    // frame; the previous picture and mapping stay until the next rebuild.
    drawnGeneration_ = nav->generation();
    nav->CollectTriangles(triangles_);
    if (triangles_.empty()) return false;

    // These bounds lie in the ground plane: the y of lo and hi holds world z.
    Vec2 lo(triangles_[0].x, triangles_[0].z), hi = lo;
    for (const Vec3& v : triangles_) {
        lo = glm::min(lo, Vec2(v.x, v.z));
        hi = glm::max(hi, Vec2(v.x, v.z));
    }
    // A square of the larger side with a margin, so the map keeps its aspect.
    const float side = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f}) * 1.1f;
    worldSize_ = side;
    // Centres the square on the mesh: x from 0 to 80 and z from 0 to 50 give a side of 88 and a
    // lower corner at (-4, -19).
    worldMin_ = (lo + hi) * 0.5f - Vec2(side * 0.5f);

    const int n = resolution;
    auto sprite = Sprite::Create("minimap", n, n);
    // Clamping comes before the conversion so that a component above 1 becomes 255 instead of
    // wrapping round in a byte.
    auto toByte = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    const std::uint8_t bg[4] = {toByte(backgroundColor.r), toByte(backgroundColor.g), toByte(backgroundColor.b),
                                toByte(backgroundColor.a)};
    const std::uint8_t fg[4] = {toByte(walkableColor.r), toByte(walkableColor.g), toByte(walkableColor.b),
                                toByte(walkableColor.a)};
    sprite->pixels.resize(static_cast<size_t>(n) * n * 4);
    for (size_t i = 0; i < sprite->pixels.size(); i += 4) std::copy(bg, bg + 4, &sprite->pixels[i]);

    auto px = [&](const Vec3& v) { return (Vec2(v.x, v.z) - worldMin_) / worldSize_ * static_cast<float>(n); };
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const Vec2 a = px(triangles_[t]), b = px(triangles_[t + 1]), c = px(triangles_[t + 2]);
        // Twice the signed area. Keeping the sign lets the divisions below give positive weights
        // inside the triangle for either winding, and near-zero slivers are skipped before they
        // can be divisors.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f) continue;
        // The triangle's bounding box, clipped to the picture so that no write falls outside the
        // pixel array.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Coverage is tested at the pixel's centre.
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                // The third weight is 1 - w0 - w1, so these tests require all three to be
                // non-negative. Points on an edge count as inside, which avoids seams between
                // neighbouring triangles.
                if (w0 < 0 || w1 < 0 || w0 + w1 > 1) continue;
                // Rows run top to bottom: north (+z) at the top.
                std::copy(fg, fg + 4, &sprite->pixels[(static_cast<size_t>(n - 1 - y) * n + x) * 4]);
            }
    }
    img->sprite = sprite;
    return true;
}

// Normalises x and z within the drawn square, then measures from the rect's centre. With the
// default square and a 200 by 200 rect, world (25, 0, -50) gives uv (0.75, 0) and the result (50,
// -100). Nothing is clamped, so a point outside the square lands outside the rect.
Vec2 NavigationMinimap::MapPoint(const Vec3& world) const {
    const RectTransform* rt = map ? map->GetComponent<RectTransform>() : nullptr;
    const Vec2 size = rt ? rt->sizeDelta : Vec2(100, 100);
    const Vec2 uv = (Vec2(world.x, world.z) - worldMin_) / worldSize_;
    return (uv - Vec2(0.5f)) * size;
}

void NavigationMinimap::Place(RectTransform* marker, const Vec3& world) const {
    marker->anchoredPosition = MapPoint(world);
}

// AI characters are added before objectives, so objectives are the first to be dropped when the
// pool is too small. Enemies take a place here whatever their distance, since range is checked per
// frame in LateUpdate.
void NavigationMinimap::Refresh() {
    tracked_.clear();
    for (AI* c : FindObjectsOfType<AI>()) {
        if (tracked_.size() >= pool_.size()) break;
        // The NPC tag alone separates the partner from an enemy, and so decides both the colour
        // and whether the range limit applies.
        const bool partner = c->CompareTag("NPC");
        tracked_.push_back({c->transform(), partner ? partnerColor : enemyColor,
                            partner ? Tracked::Kind::Partner : Tracked::Kind::Enemy});
    }
    if (const TypeDesc* obj = TypeRegistry::Of<NavigationObjective>())
        for (Component* c : FindObjectsOfType(*obj)) {
            if (tracked_.size() >= pool_.size()) break;
            tracked_.push_back({c->transform(), static_cast<NavigationObjective*>(c)->color, Tracked::Kind::Objective});
        }
}

void NavigationMinimap::LateUpdate() {
    // Checked before any marker is placed, so that this frame's positions already use the new
    // mapping.
    if (const NavMeshSystem* nav = GetSystem<NavMeshSystem>(); nav && nav->generation() != drawnGeneration_) DrawMap();
    if (Time::time >= nextRefresh_) {
        Refresh();
        // The floor of 0.05 s keeps a zero or negative interval from searching the scene every
        // frame.
        nextRefresh_ = static_cast<float>(Time::time) + std::max(refreshInterval, 0.05f);
    }
    const Transform* me = player.get();
    if (me && playerMarker) {
        Place(playerMarker.get(), me->position());
        // The map stays north-up, so only the marker turns: facing east gives yaw 90 and a
        // rotation of -90, which is clockwise.
        const float yaw = glm::degrees(std::atan2(me->forward().x, me->forward().z));
        playerMarker->transform()->SetLocalRotation(QuatAngleAxis(-yaw, kVecForward));
    }
    enemiesShown = objectivesShown = 0;
    size_t used = 0;
    const float range2 = enemyRange * enemyRange;
    for (const Tracked& t : tracked_) {
        const Transform* target = t.target.get();
        if (!target || !target->gameObject()->activeInHierarchy()) continue;
        const Vec3 p = target->position();
        if (t.kind == Tracked::Kind::Enemy) {
            // Without a player there is no distance to measure, so enemies are left out while the
            // partner and objectives still show.
            if (!me) continue;
            const Vec3 d = p - me->position();
            // Compares squared ground distance and ignores height: at range 40 the limit is 1600,
            // so an offset of 30 by 20 (1300) is shown.
            if (d.x * d.x + d.z * d.z > range2) continue;
        }
        // Refresh caps tracked_ at the pool's size, so the index cannot run past the end.
        RectTransform* m = pool_[used++].get();
        if (!m) continue;
        if (!m->gameObject()->activeSelf()) m->gameObject()->SetActive(true);
        Place(m, p);
        if (auto* g = m->GetComponent<Image>()) g->color = t.color;
        if (t.kind == Tracked::Kind::Enemy) ++enemiesShown;
        if (t.kind == Tracked::Kind::Objective) ++objectivesShown;
    }
    // Markers used last frame but not in this one are switched off here.
    for (size_t i = used; i < pool_.size(); ++i)
        if (RectTransform* m = pool_[i].get(); m && m->gameObject()->activeSelf()) m->gameObject()->SetActive(false);
}
