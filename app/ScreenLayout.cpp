#include "app/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Tower.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiLayer.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Loaded on the first dump that needs it; a missing font leaves every label without a rectangle. The
// measures of the glyphs the build baked, as a window loads them: rasterising them from the font cost a
// self-playing run of 20 levels more instructions than playing them.
render::GlyphAtlas& MeasuringAtlas() {
    static render::GlyphAtlas atlas;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string error;
        if (!atlas.LoadBakedMeasures(render::DefaultGlyphPath(), render::kDefaultFontPath, error) &&
            !atlas.Load(render::kDefaultFontPath, error))
            engine::Log::Write("dump: " + error);
    }
    return atlas;
}

engine::Vec3 Point(const engine::Mat4& m, engine::Vec3 p) {
    engine::Vec4 q = m * engine::Vec4{p.x, p.y, p.z, 1};
    return {q.x, q.y, q.z};
}

double Tenth(float v) {
    return std::round(double(v) * 10) / 10;
}

Json RectJson(const render::ScreenRect& r) {
    return Json{Tenth(r.x0), Tenth(r.y0), Tenth(r.x1), Tenth(r.y1)};
}

// The box around every shown slab of the floor, as the camera sees it.
render::ScreenRect FloorRect(const Tower& floor, const engine::Camera& camera) {
    render::ScreenRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    const engine::Transform* mesh = floor.mesh ? floor.mesh.get() : floor.transform();
    for (engine::MeshRenderer* slab : mesh->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Transform* t = slab->transform();
        engine::Mat4 world = engine::Mat4::Compose(t->position(), t->rotation(), t->lossyScale());
        for (int corner = 0; corner < 8; ++corner) {
            engine::Vec3 local{(corner & 1 ? 0.5f : -0.5f) * slab->size.x,
                               (corner & 2 ? 0.5f : -0.5f) * slab->size.y,
                               (corner & 4 ? 0.5f : -0.5f) * slab->size.z};
            engine::Vec3 p = camera.WorldToScreenPoint(Point(world, local));
            rect.x0 = std::min(rect.x0, p.x);
            rect.y0 = std::min(rect.y0, p.y);
            rect.x1 = std::max(rect.x1, p.x);
            rect.y1 = std::max(rect.y1, p.y);
        }
    }
    return rect;
}

} // namespace

Json ScreenLayout(const std::vector<TowerView>& layout) {
    Json out;
    Json labels = Json::array(), floors = Json::array();
    if (const engine::Camera* camera = engine::Camera::Main()) {
        for (const render::WorldLabel& label : render::WorldLabels(MeasuringAtlas(), *camera)) {
            Json entry;
            entry["text"] = label.text->text;
            entry["rect"] = RectJson(label.rect);
            labels.push_back(std::move(entry));
        }
        for (const TowerView& tower : layout) {
            Json rects = Json::array();
            for (const FloorView& floor : tower.floors)
                rects.push_back(RectJson(FloorRect(*floor.floor, *camera)));
            floors.push_back(std::move(rects));
        }
    }
    out["labels"] = std::move(labels);
    out["floors"] = std::move(floors);
    return out;
}

} // namespace app
