/*
 * Draws small pictures out of simple shapes and offers them by name through one table. Offsets and
 * sizes are fractions of the side, so an icon keeps its proportions at any size. Parts are added
 * back to front, shadows first, and y grows downwards. The tint's alpha goes into each part's
 * colour, while its red, green and blue count only where OwnColor is asked. GameDrawing passes the
 * table on to renderers by pointer.
 */
#include "app/GameIcons.h"

#include <cmath>

namespace app {
namespace {

using engine::Color;
using engine::Vec2;
using render::OwnColor;
using render::QuadList;

// Angles are in radians, clockwise from straight up: the direction of angle a is {sin a, -cos a},
// as Retry computes it.
constexpr float kPi = 3.14159265f;

// Each in a square of side `s` around `c`.

void Coin(QuadList& quads, Vec2 c, float s, Color tint) {
    quads.Rect(c + Vec2{0, s * 0.04f}, {s, s}, {0.72f, 0.45f, 0.08f, tint.a}, s / 2);
    quads.RoundedGradient(c, {s, s}, {1.0f, 0.86f, 0.3f, tint.a}, {0.95f, 0.66f, 0.12f, tint.a}, s / 2);
    quads.Ring(c, s * 0.36f, s * 0.07f, {1.0f, 0.95f, 0.65f, tint.a});
    // A corner radius of half the side turns the square into a round glint.
    quads.Rect(c - Vec2{s * 0.16f, s * 0.16f}, {s * 0.14f, s * 0.14f}, {1, 1, 1, 0.7f * tint.a}, s * 0.07f);
}

void Gear(QuadList& quads, Vec2 c, float s, Color tint) {
    quads.Gear(c + Vec2{0, s * 0.04f}, s * 0.5f, {0, 0, 0, 0.25f * tint.a});
    quads.Gear(c, s * 0.5f, OwnColor(tint, {1, 1, 1, tint.a}));
}

void Cart(QuadList& quads, Vec2 c, float s, Color tint) {
    const Color ink = OwnColor(tint, {1, 1, 1, tint.a});
    quads.Bar(c + Vec2{-s * 0.46f, -s * 0.32f}, s * 0.2f, s * 0.09f, kPi / 2, ink);
    quads.Rect(c + Vec2{s * 0.05f, -s * 0.04f}, {s * 0.66f, s * 0.38f}, ink, s * 0.08f);
    quads.Bar(c + Vec2{-s * 0.28f, -s * 0.32f}, s * 0.2f, s * 0.09f, kPi * 0.9f, ink);
    for (float x : {-s * 0.16f, s * 0.26f})
        quads.Rect(c + Vec2{x, s * 0.32f}, {s * 0.18f, s * 0.18f}, ink, s * 0.09f);
}

void Lock(QuadList& quads, Vec2 c, float s, Color tint) {
    Color steel = OwnColor(tint, {0.82f, 0.84f, 0.9f, tint.a});
    quads.Ring(c - Vec2{0, s * 0.1f}, s * 0.26f, s * 0.09f, steel, 0, kPi / 2);
    // The legs carry on the half ring: its outer radius is 0.26 and its band 0.09, so the band's
    // middle lies at 0.26 - 0.045 = 0.215. Change these numbers together.
    quads.Bar(c + Vec2{-s * 0.215f, -s * 0.1f}, s * 0.12f, s * 0.09f, kPi, steel);
    quads.Bar(c + Vec2{s * 0.215f, -s * 0.1f}, s * 0.12f, s * 0.09f, kPi, steel);
    // Comes after the shackle to cover the lower ends of its legs; the body's top edge is at 0.2 -
    // 0.25 = -0.05.
    quads.RoundedGradient(c + Vec2{0, s * 0.2f}, {s * 0.7f, s * 0.5f},
                          OwnColor(tint, {1.0f, 0.82f, 0.3f, tint.a}),
                          OwnColor(tint, {0.9f, 0.6f, 0.15f, tint.a}), s * 0.1f);
    quads.Rect(c + Vec2{0, s * 0.17f}, {s * 0.12f, s * 0.12f}, {0.25f, 0.15f, 0.05f, tint.a}, s * 0.06f);
}

void Play(QuadList& quads, Vec2 c, float s, Color tint) {
    quads.Triangle(c + Vec2{s * 0.06f, 0}, {s * 0.62f, s * 0.7f}, OwnColor(tint, {1, 1, 1, tint.a}));
}

void Retry(QuadList& quads, Vec2 c, float s, Color tint) {
    const Color ink = OwnColor(tint, {1, 1, 1, tint.a});
    float r = s * 0.4f, t = s * 0.13f;
    // The arc is centred on the bottom and reaches kPi - 0.7 to either side, which leaves a gap of
    // 1.4 radians at the top.
    quads.Ring(c, r, t, ink, kPi, kPi - 0.7f);
    // The arc's end left of the gap, in the middle of its band: for s = 100, r is 40 and t is 13,
    // so the point lies 33.5 from the centre, at about (-21.6, -25.6). The 0.7 must match the one
    // in the ring.
    Vec2 end = c + Vec2{std::sin(-0.7f), -std::cos(-0.7f)} * (r - t / 2);
    quads.Triangle(end + Vec2{s * 0.08f, 0}, {s * 0.26f, s * 0.32f}, ink);
}

void Star(QuadList& quads, Vec2 c, float s, Color tint) {
    quads.Star(c + Vec2{0, s * 0.04f}, s * 0.52f, {0.7f, 0.4f, 0.05f, tint.a});
    quads.Star(c, s * 0.5f, OwnColor(tint, {1.0f, 0.85f, 0.25f, tint.a}));
}

// A screen with a play mark: this button plays an advert.
void Video(QuadList& quads, Vec2 c, float s, Color tint) {
    quads.Rect(c + Vec2{0, s * 0.04f}, {s * 0.9f, s * 0.66f}, {0, 0, 0, 0.25f * tint.a}, s * 0.14f);
    quads.Rect(c, {s * 0.9f, s * 0.66f}, OwnColor(tint, {1, 1, 1, tint.a}), s * 0.14f);
    quads.Triangle(c + Vec2{s * 0.04f, 0}, {s * 0.3f, s * 0.34f},
                   OwnColor(tint, {0.95f, 0.45f, 0.1f, tint.a}));
}

void Chest(QuadList& quads, Vec2 c, float s, Color tint) {
    Color wood = OwnColor(tint, {0.62f, 0.36f, 0.14f, tint.a}),
          gold = OwnColor(tint, {1.0f, 0.82f, 0.25f, tint.a});
    // A quarter of the way from the wood to white, taken after OwnColor so that the lid follows
    // whatever wood colour results: a red of 0.62 becomes 0.715.
    Color lid{wood.r + (1 - wood.r) * 0.25f, wood.g + (1 - wood.g) * 0.25f, wood.b + (1 - wood.b) * 0.25f,
              wood.a};
    quads.Rect(c + Vec2{0, s * 0.14f}, {s * 0.84f, s * 0.5f}, wood, s * 0.06f);
    quads.RoundedGradient(c - Vec2{0, s * 0.2f}, {s * 0.84f, s * 0.3f}, lid, wood, s * 0.12f);
    // Hides the seam: the lid ends at -0.05 and this band covers -0.095 to -0.025.
    quads.Rect(c - Vec2{0, s * 0.06f}, {s * 0.84f, s * 0.07f}, gold);
    quads.Rect(c + Vec2{0, s * 0.02f}, {s * 0.16f, s * 0.2f}, gold, s * 0.04f);
}

// A crown over two horns: the boss's head.
void Boss(QuadList& quads, Vec2 c, float s, Color tint) {
    Color horn = OwnColor(tint, {0.96f, 0.92f, 0.85f, tint.a}),
          gold = OwnColor(tint, {1.0f, 0.82f, 0.25f, tint.a});
    quads.Bar(c + Vec2{-s * 0.3f, s * 0.1f}, s * 0.36f, s * 0.12f, -0.5f, horn);
    quads.Bar(c + Vec2{s * 0.3f, s * 0.1f}, s * 0.36f, s * 0.12f, 0.5f, horn);
    quads.Rect(c + Vec2{0, s * 0.2f}, {s * 0.6f, s * 0.2f}, gold, s * 0.04f);
    // The stars reach down to 0.02 + 0.14 = 0.16 at most, past the band's top edge at 0.1, so the
    // crown has no gap.
    for (float x : {-s * 0.22f, 0.0f, s * 0.22f})
        quads.Star(c + Vec2{x, s * 0.02f}, s * 0.14f, gold);
}

} // namespace

const render::IconTable& GameIcons() {
    // Built on the first call and kept until the program ends, so the pointer GameDrawing hands
    // out stays valid for each renderer. The keys are the names without the "icon:" prefix.
    static const render::IconTable icons = {
        {"coin", Coin},   {"gear", Gear}, {"cart", Cart},   {"lock", Lock},   {"play", Play},
        {"retry", Retry}, {"star", Star}, {"video", Video}, {"chest", Chest}, {"boss", Boss},
    };
    return icons;
}

render::RendererOptions GameDrawing() {
    render::RendererOptions drawing;
    drawing.icons = &GameIcons();
    return drawing;
}

} // namespace app
