#pragma once
// The minimap: the level's walkable surface (its navigation mesh) drawn
// north-up into `map`'s picture, with markers on it for the player, the
// enemies within enemyRange of the player, the partner, and every active
// NavigationObjective. The picture is redrawn when the mesh is rebuilt; who
// is tracked is looked up again every refreshInterval seconds, and markers
// only move in between.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class NavigationMinimap : public rifle::Component {
public:
    rifle::Ref<rifle::Transform> player;      // the object tagged "Player" when unset
    rifle::Ref<rifle::Image> map;             // its rect holds the markers
    rifle::Ref<rifle::RectTransform> playerMarker;
    rifle::Template markerTemplate;           // a small Image, made maxMarkers times under map
    int maxMarkers = 24;
    int resolution = 128;                     // picture pixels a side
    float enemyRange = 40.0f;                 // metres from the player
    float refreshInterval = 0.5f;             // seconds between look-ups
    rifle::Color walkableColor{0.42f, 0.55f, 0.38f, 0.85f};
    rifle::Color backgroundColor{0.05f, 0.07f, 0.05f, 0.55f};
    rifle::Color enemyColor{0.9f, 0.15f, 0.1f, 1.0f};
    rifle::Color partnerColor{0.2f, 0.6f, 1.0f, 1.0f};

    // Read-outs for the driver and tests.
    int enemiesShown = 0;
    int objectivesShown = 0;

    void Start() override;
    void LateUpdate() override;

    // Where a world point falls on the map rect, in its units from its centre.
    rifle::Vec2 MapPoint(const rifle::Vec3& world) const;
    // Redraws the picture from the navigation mesh; false when there is none.
    bool DrawMap();

    static void Describe(rifle::TypeInfo<NavigationMinimap>& t);

private:
    struct Tracked {
        rifle::Ref<rifle::Transform> target;
        rifle::Color color;
        enum class Kind { Enemy, Partner, Objective } kind = Kind::Objective;
    };
    void Refresh();
    void Place(rifle::RectTransform* marker, const rifle::Vec3& world) const;

    std::vector<rifle::Ref<rifle::RectTransform>> pool_;
    std::vector<Tracked> tracked_;
    std::vector<rifle::Vec3> triangles_;
    rifle::Vec2 worldMin_{-50, -50};
    float worldSize_ = 100.0f;
    int drawnGeneration_ = -1;
    float nextRefresh_ = 0;
};
