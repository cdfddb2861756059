/*
 * Builds a JSON object of screen rectangles for the current scene. Labels, floors and figures are
 * projected through the main camera, so without one their lists stay empty; captions take their
 * place from their own pill and need no camera. All rectangles go through RectJson, which gives
 * them one form and one rounding. Labels are measured with a single atlas, filled on first use and
 * kept for later calls.
 */
#include "app/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Character.h"
#include "battle/Tower.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScreenBounds.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiLayer.h"
#include "ui/GG_UI_Caption.h"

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
        // Set before loading, so a failure is logged once and not at each dump. The font itself is
        // read only when the baked measures fail.
        tried = true;
        std::string error;
        if (!atlas.LoadBakedMeasures(render::DefaultGlyphPath(), render::kDefaultFontPath, error) &&
            !atlas.Load(render::kDefaultFontPath, error))
            engine::Log::Write("dump: " + error);
    }
    return atlas;
}

double Tenth(float v) {
    // Divided as a double so that 12.34 prints as 12.3; a float 12.3 widened for the JSON would
    // print as 12.300000190734863.
    return std::round(double(v) * 10) / 10;
}

Json RectJson(const engine::ScreenBox& r) {
    return Json{Tenth(r.x0), Tenth(r.y0), Tenth(r.x1), Tenth(r.y1)};
}

Json RectJson(const render::ScreenRect& r) {
    return RectJson(engine::ScreenBox{r.x0, r.y0, r.x1, r.y1});
}

// The box around the slab of the floor's shown look (not what it stands on), as the camera sees it.
engine::ScreenBox FloorRect(const Tower& floor, const engine::Camera& camera) {
    // Grows over each renderer under each active look; with no active look it stays a default box,
    // and the floor still gets its entry.
    engine::ScreenBox rect;
    for (const Tower::MeshData& look : floor.meshDatas) {
        if (!look.mesh || !look.mesh->activeInHierarchy()) continue;
        for (engine::MeshRenderer* slab : look.mesh->GetComponentsInChildren<engine::MeshRenderer>())
            engine::AddBoxOnScreen(rect, *slab->transform(), {}, slab->size, camera);
    }
    return rect;
}

// What a figure's body covers as it is drawn now.
engine::ScreenBox FigureRect(const Character& figure, const engine::Camera& camera) {
    const engine::Transform* mesh = figure.mesh.get();
    const engine::MeshRenderer* body =
        mesh ? mesh->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    return body ? engine::ModelOnScreen(*body, camera, true) : engine::ScreenBox{};
}

} // namespace

Json ScreenLayout(const std::vector<TowerView>& layout) {
    Json out;
    Json labels = Json::array(), floors = Json::array(), figures = Json::array();
    if (const engine::Camera* camera = engine::Camera::Main()) {
        for (const render::WorldLabel& label : render::WorldLabels(MeasuringAtlas(), *camera)) {
            Json entry;
            entry["text"] = label.text->text;
            entry["rect"] = RectJson(label.rect);
            labels.push_back(std::move(entry));
        }
        for (const TowerView& tower : layout) {
            // One list per tower, even when it has no floors, so positions here match the layout's
            // tower and floor numbers.
            Json rects = Json::array();
            for (const FloorView& floor : tower.floors)
                rects.push_back(RectJson(FloorRect(*floor.floor, *camera)));
            floors.push_back(std::move(rects));
        }
        for (const Character* figure : engine::FindObjectsOfType<Character>()) {
            if (!figure->gameObject()->activeInHierarchy() || figure->fall) continue;
            Json entry;
            entry["healt"] = figure->healt;
            entry["rect"] = RectJson(FigureRect(*figure, *camera));
            figures.push_back(std::move(entry));
        }
    }
    out["labels"] = std::move(labels);
    out["floors"] = std::move(floors);
    out["figures"] = std::move(figures);
    Json captions = Json::array();
    for (const GG_UI_Caption* caption : engine::FindObjectsOfType<GG_UI_Caption>()) {
        if (!caption->Shown() || !caption->pill) continue;
        // The pill is kept as centre and size: centre (360, 200) and size (100, 40) give [310,
        // 180, 410, 220].
        engine::Vec2 c = caption->pill->center, half = caption->pill->size * 0.5f;
        captions.push_back({{"name", caption->gameObject()->name()},
                            {"text", caption->ShownText()},
                            {"rect", RectJson(engine::ScreenBox{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y})}});
    }
    out["captions"] = std::move(captions);
    return out;
}

} // namespace app
