/*
 * Draws the UI canvases and the GUI controls of the last pass as textured quads through one batch.
 * Canvases are walked into a flat list of graphics, each with its clip, depth and sorting order;
 * the list is sorted, and each graphic is turned into quads according to its type. Draw handles
 * canvases without a camera and then the GUI, while DrawCamera handles those of one camera within
 * its viewport. Text takes its glyphs from a shared atlas that can fill up halfway through a
 * string, so the batch has to be flushed before the atlas is cleared.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/GLTextures.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr const char* kRoundMaskShader = "Common/RoundMask";
// The baseline's depth below the top of a line, in font sizes: a line is 1.2 high, the glyphs'
// em box sits in its middle with 0.8 of it above the baseline.
constexpr float kBaseline = 0.9f;

// The GUI's own look: framed boxes under buttons and text fields, tinted by GUI.color.
constexpr Color kGUIFrame{0.55f, 0.55f, 0.55f, 0.9f};
constexpr Color kGUIButton{0.27f, 0.27f, 0.27f, 0.9f};
constexpr Color kGUITextField{0.1f, 0.1f, 0.1f, 0.9f};
constexpr float kGUIPadding = 2;
// The font size of GUI controls whose style leaves it at 0, in pixels.
constexpr int kDefaultGUIFontSize = 14;

using Placement = CanvasRenderer::Placement;

// One graphic ready to draw, with everything inherited from its ancestors already resolved, so
// that the list can be sorted without the hierarchy.
struct Item {
    const Graphic* graphic;
    int sortingOrder;
    Placement placement;
};

using ContentClips = std::unordered_map<const SceneObject*, PixelRect>;

// Rounds the edges, not the size, so boxes that share an edge also share it in pixels: 10.4 to
// 20.6 becomes x 10, width 11. Reversed edges give a size of zero.
PixelRect PixelBounds(float xMin, float yMin, float xMax, float yMax) {
    const int x0 = static_cast<int>(std::lround(xMin));
    const int y0 = static_cast<int>(std::lround(yMin));
    return {x0, y0, std::max(0, static_cast<int>(std::lround(xMax)) - x0),
            std::max(0, static_cast<int>(std::lround(yMax)) - y0)};
}

// The upright box around all corners, so a rotated element is clipped to its enclosing rectangle
// and not to its own outline.
PixelRect ScreenBounds(const RectTransform& element) {
    const auto corners = element.GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& corner : corners) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    return PixelBounds(xMin, yMin, xMax, yMax);
}

// No outer clip means unlimited. Rectangles that do not meet give a size of zero, which still
// clips, unlike an absent clip.
PixelRect Intersect(const std::optional<PixelRect>& outer, const PixelRect& inner) {
    if (!outer) return inner;
    const int x0 = std::max(outer->x, inner.x);
    const int y0 = std::max(outer->y, inner.y);
    const int x1 = std::min(outer->x + outer->width, inner.x + inner.width);
    const int y1 = std::min(outer->y + outer->height, inner.y + inner.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The graphics under `element` in hierarchy order, with the sorting order of their nearest canvas
// and the clip of the scroll views they are content of.
void Collect(SceneObject& element, int sortingOrder, Placement placement, ContentClips& contentClips,
             std::vector<Item>& items) {
    // Returning here leaves out the whole subtree, as does a disabled canvas below.
    if (!element.activeSelf()) return;
    if (const Canvas* canvas = element.GetComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        // A nested canvas replaces the inherited order for itself and everything below it; it does
        // not add to it.
        sortingOrder = canvas->sortingOrder;
    }
    // The placement is passed by value, so the narrower clip reaches this element and its
    // descendants but not its siblings. Nested scroll views intersect their clips.
    if (const auto found = contentClips.find(&element); found != contentClips.end())
        placement.clip = Intersect(placement.clip, found->second);
    // The clip is recorded before the children are visited, because the content looks itself up
    // when the walk reaches it. Without a viewport the scroll view's own rectangle clips.
    for (const ScrollRect* scroll : element.GetComponents<ScrollRect>()) {
        if (scroll->enabled() && scroll->content)
            contentClips[scroll->content->gameObject()] =
                ScreenBounds(scroll->viewport ? *scroll->viewport : RectTransform::Of(element));
    }
    // An element's graphics are added before its children's, so children draw over their parent.
    for (const Graphic* graphic : element.GetComponents<Graphic>())
        if (graphic->enabled()) items.push_back({graphic, sortingOrder, placement});
    const Transform& t = *element.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Collect(*t.GetChild(i)->gameObject(), sortingOrder, placement, contentClips, items);
}

// Corners bottom left, top left, top right, bottom right; the part left of `fill` (0 to 1) of the
// quad, showing the same part of `uv`.
std::array<UIVertex, 4> Quad(const std::array<Vector2, 4>& corners, const Rect& uv, float fill, Color color) {
    // Maps a local point from 0 to 1 onto the quad's two edges from the bottom left, and onto the
    // same place in `uv`. With a fill of 0.25 the right corners sit a quarter of the way along
    // both, so the picture is cut off and not squeezed.
    const auto at = [&](Vector2 local) -> UIVertex {
        const Vector2 position =
            corners[0] + (corners[3] - corners[0]) * local.x + (corners[1] - corners[0]) * local.y;
        return {position, {uv.x + uv.width * local.x, uv.y + uv.height * local.y}, local, color};
    };
    return {at({0, 0}), at({0, 1}), at({fill, 1}), at({fill, 0})};
}

std::array<Vector2, 4> Corners(const Rect& box) {
    return {Vector2(box.xMin(), box.yMin()), Vector2(box.xMin(), box.yMax()), Vector2(box.xMax(), box.yMax()),
            Vector2(box.xMax(), box.yMin())};
}

Rect Inset(const Rect& box, float by) {
    // A box thinner than twice the inset ends with zero size, never a negative one.
    return {box.x + by, box.y + by, std::max(0.0f, box.width - 2 * by), std::max(0.0f, box.height - 2 * by)};
}

// Needs a current renderer, since the pointer is used without a check.
unsigned TextureOf(const Texture2D& picture) {
    return Renderer::Current()->textures().Get(picture);
}

// A render texture takes precedence over a plain one. The result is 0, the value solid fills use,
// when there is no picture or the render texture has no target yet.
unsigned RawImageTexture(const RawImage& image) {
    if (image.renderTexture) {
        const RenderTarget* target = image.renderTexture->target();
        return target ? target->colorTexture() : 0;
    }
    return image.texture ? TextureOf(*image.texture) : 0;
}

// The root canvases `camera` draws; those of no camera for none.
std::vector<Canvas*> RootsOf(const Camera* camera) {
    std::vector<Canvas*> roots = Canvas::RootCanvases();
    std::erase_if(roots, [camera](const Canvas* canvas) { return canvas->camera() != camera; });
    return roots;
}

} // namespace

CanvasRenderer::CanvasRenderer()
    : batch_(UIQuadBatch::Create()), atlas_(std::make_unique<GlyphAtlas>(GlyphAtlas::DefaultFonts())) {}

CanvasRenderer::~CanvasRenderer() = default;

// The GUI is added after the canvases, so it lies on top of them whatever their sorting orders.
void CanvasRenderer::Draw(const RenderTarget& screen) {
    if (!batch_) return; // its shader did not build, which was logged
    screen.Bind();
    batch_->Begin(screen.width(), screen.height());
    DrawCanvases(RootsOf(nullptr), nullptr);
    DrawGUI(screen.height());
    batch_->End();
}

void CanvasRenderer::DrawCamera(const Camera& camera, const RenderTarget& target) {
    if (!batch_) return;
    const std::vector<Canvas*> roots = RootsOf(&camera);
    // Leaving before the bind means a camera without canvases does not disturb the bound target.
    if (roots.empty()) return;
    target.Bind();
    batch_->Begin(target.width(), target.height(), true);
    DrawCanvases(roots, &camera);
    batch_->End();
}

void CanvasRenderer::DrawCanvases(const std::vector<Canvas*>& roots, const Camera* camera) {
    // Graphics of all roots go into one list before sorting, so a nested canvas can be ordered
    // above or below the graphics of another root.
    std::vector<Item> items;
    ContentClips contentClips;
    for (Canvas* canvas : roots) {
        Placement placement;
        if (camera) {
            const Rect viewport = camera->pixelRect();
            placement.clip = PixelBounds(viewport.xMin(), viewport.yMin(), viewport.xMax(), viewport.yMax());
            // The camera looks down its -z.
            placement.depth = camera->projectionMatrix().MultiplyPoint({0, 0, -canvas->planeDistance}).z;
        }
        Collect(*canvas->gameObject(), canvas->sortingOrder, placement, contentClips, items);
    }
    // Stability matters: graphics of equal order must stay in hierarchy order, or children could
    // end up behind their parents.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });
    for (const Item& item : items) {
        if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(*text, item.placement);
        } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            const Texture2D* picture = image->sprite ? image->sprite->texture.get() : nullptr;
            // The size check guards the divisions below. An image without a usable picture is
            // drawn as a plain coloured quad.
            if (picture && picture->width() > 0 && picture->height() > 0) {
                const Rect& area = image->sprite->rect;
                const float w = static_cast<float>(picture->width());
                const float h = static_cast<float>(picture->height());
                // The sprite's rectangle is in texture pixels: x 32 and width 64 in a picture 256
                // wide become 0.125 and 0.25.
                DrawGraphic(*image, TextureOf(*picture),
                            {area.x / w, area.y / h, area.width / w, area.height / h}, image->fillAmount,
                            item.placement);
            } else {
                DrawGraphic(*image, 0, {0, 0, 1, 1}, image->fillAmount, item.placement);
            }
        } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            DrawGraphic(*raw, RawImageTexture(*raw), {0, 0, 1, 1}, 1, item.placement);
        }
    }
}

void CanvasRenderer::DrawGraphic(const Graphic& graphic, unsigned texture, const Rect& uv, float fill,
                                 const Placement& placement) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    UIQuadState state{texture, false, 0, 0, placement.clip, placement.depth};
    Color color = graphic.color;
    // With the round mask the material supplies the colour as well as the corner settings, so the
    // graphic's own colour is ignored.
    if (graphic.material && graphic.material->shader() == kRoundMaskShader) {
        state.roundRadius = graphic.material->GetFloat("_RoundRadius");
        state.aspect = graphic.material->GetFloat("_Aspect");
        color = graphic.material->GetColor("_Color");
    }
    const auto world = graphic.rectTransform().GetWorldCorners();
    const std::array<Vector2, 4> corners = {static_cast<Vector2>(world[0]), static_cast<Vector2>(world[1]),
                                            static_cast<Vector2>(world[2]), static_cast<Vector2>(world[3])};
    batch_->Add(state, Quad(corners, uv, fill, color));
}

void CanvasRenderer::DrawText(const Text& text, const Placement& placement) {
    const RectTransform& element = text.rectTransform();
    const Rect local = element.rect();
    // Lines break in the element's own units, so scaling an element enlarges its text without
    // rewrapping it. The scale is applied afterwards, in DrawLines.
    const TextLayout layout =
        LayOutText(text.text, local.size(), text.fontSize, text.horizontalOverflow, text.verticalOverflow);
    const auto world = element.GetWorldCorners();
    const Rect box = Rect::MinMaxRect(world[0].x, world[0].y, world[2].x, world[2].y);
    DrawLines(layout, box, std::abs(text.transform()->lossyScale().x), text.fontSize, text.alignment,
              text.fontStyle, text.color, placement);
}

void CanvasRenderer::DrawLines(const TextLayout& layout, const Rect& box, float scale, int fontSize,
                               TextAnchor alignment, FontStyle style, Color color,
                               const Placement& placement) {
    if (!atlas_->available() || layout.lines.empty() || scale <= 0) return;
    // Relies on the anchors being numbered row by row, three to a row: value 5 gives column 1 and
    // row 0.5, so right and middle.
    const float column = static_cast<float>(static_cast<int>(alignment) % 3) / 2; // left, centre, right
    const float row = static_cast<float>(static_cast<int>(alignment) / 3) / 2;    // upper, middle, lower
    const float size = static_cast<float>(fontSize) * scale;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size)));
    const float lineHeight = 1.2f * size;
    // The spare height is shared out by row: two lines of size 20 take 48 of a box 100 high, so
    // middle text starts 26 below the top. Text taller than the box makes the spare negative and
    // overflows upwards unless it is anchored at the top.
    float top = box.yMax() - (box.height - lineHeight * static_cast<float>(layout.lines.size())) * row;
    // Built once for all lines, so the atlas has to keep the same texture when it is cleared
    // below.
    const UIQuadState state{atlas_->texture(), true, 0, 0, placement.clip, placement.depth};
    for (const TextLine& line : layout.lines) {
        // The baseline is rounded to a whole pixel, so that all glyphs of a line sit on the same
        // row of pixels.
        const float baseline = std::round(top - kBaseline * size);
        float pen = box.x + (box.width - line.width * scale) * column;
        for (std::size_t at = 0; at < line.characters.size();) {
            const Character character = CharacterAt(line.characters, at);
            // Steps by the character's own length in the text; the loop header does no counting.
            at += character.length;
            const float cell = character.advance() * size;
            const int cellWidth = std::max(1, static_cast<int>(std::lround(cell)));
            const Glyph* glyph = atlas_->Get(character.codePoint, pixelSize, cellWidth, style);
            if (!glyph) { // the atlas is full: draw what uses it, then start it again
                batch_->Flush();
                atlas_->Clear();
                glyph = atlas_->Get(character.codePoint, pixelSize, cellWidth, style);
            }
            // If the glyph is still missing after the retry, or has no width, nothing is drawn,
            // but the pen moves on and the spacing holds.
            if (glyph && glyph->width > 0) {
                // Only the drawn position is rounded, while the pen keeps its fraction: cells of
                // 7.4 land at 0, 7 and 15, so rounding errors do not add up along the line.
                const float x = std::round(pen) + static_cast<float>(glyph->left);
                const float y = baseline + static_cast<float>(glyph->top);
                const Rect quad(x, y - static_cast<float>(glyph->height), static_cast<float>(glyph->width),
                                static_cast<float>(glyph->height));
                // The bitmap's top row is at v0.
                const Rect uv(glyph->u0, glyph->v1, glyph->u1 - glyph->u0, glyph->v0 - glyph->v1);
                // The uv starts at v1 with a height of v0 - v1, which puts the bitmap's bottom row
                // at the quad's lower edge.
                batch_->Add(state, Quad(Corners(quad), uv, 1, color));
            }
            pen += cell;
        }
        top -= lineHeight;
    }
}

void CanvasRenderer::Fill(const Rect& box, Color color, const Placement& placement) {
    batch_->Add({0, false, 0, 0, placement.clip, placement.depth},
                Quad(Corners(box), {0, 0, 1, 1}, 1, color));
}

void CanvasRenderer::DrawGUI(int screenHeight) {
    for (const GUIDrawn& drawn : GUI::LastPass()) {
        // GUI space runs down from the top left; the target runs up from the bottom left.
        const Rect box(drawn.position.x, static_cast<float>(screenHeight) - drawn.position.yMax(),
                       drawn.position.width, drawn.position.height);
        const Placement within{PixelBounds(box.xMin(), box.yMin(), box.xMax(), box.yMax())};
        const int fontSize = drawn.fontSize > 0 ? drawn.fontSize : kDefaultGUIFontSize;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
        Rect textBox = box;
        // Labels skip this block: they get no box, and their text wraps from the upper left.
        if (drawn.control != GUIControl::Label) {
            Fill(box, kGUIFrame * drawn.color, within);
            // Drawn over the frame and inset by one pixel, which leaves a one-pixel border
            // showing.
            Fill(Inset(box, 1),
                 (drawn.control == GUIControl::Button ? kGUIButton : kGUITextField) * drawn.color, within);
            alignment =
                drawn.control == GUIControl::Button ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft;
            wrap = HorizontalWrapMode::Overflow;
            textBox = Inset(box, kGUIPadding);
        }
        // Texts run past the bottom and are cut at the control's edges.
        const TextLayout layout =
            LayOutText(drawn.text, textBox.size(), fontSize, wrap, VerticalWrapMode::Overflow);
        // The scale is 1 because GUI sizes are already in pixels. The clip is the whole control,
        // not the padded text box, so overflowing text may run into the padding.
        DrawLines(layout, textBox, 1, fontSize, alignment, FontStyle::Normal, drawn.color, within);
    }
}

} // namespace engine
