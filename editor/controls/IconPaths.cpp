/*
 * Turns an icon id into a vector path. makeIconPath wraps the box in an IconPen, addIcon switches
 * on the id and draws through the pen's helpers or the addX functions, and the pen's path is
 * returned. Every coordinate goes through IconPen::at, so the same numbers scale to any box.
 * isFilledIcon separately tells the painter whether to fill or stroke the result.
 */
#include "editor/controls/IconPaths.h"

#include "editor/controls/IconButton.h"

namespace kestrovan
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Icon coordinates: (u, v) is a proportion of the box, with (0, 0) its top-left corner; points may
// lie slightly outside it. Arc angles are radians clockwise from 12 o'clock.
class IconPen
{
public:
    // Only the width is read, so the box is expected to be square; the painter passes one.
    explicit IconPen (juce::Rectangle<float> box) : origin (box.getPosition()), side (box.getWidth()) {}

    // Maps proportions to pixels: with a box at (10, 20) and side 16, at (0.5, 0.25) gives (18,
    // 24).
    juce::Point<float> at (float u, float v) const { return origin + juce::Point<float> (u, v) * side; }
    float length (float r) const { return r * side; }

    // The first point starts a new sub-path, so the list needs at least one point and each call
    // stays apart from earlier strokes. With closed, the last point joins back to the first.
    void polyline (std::initializer_list<juce::Point<float>> points, bool closed = false)
    {
        auto point = points.begin();
        path.startNewSubPath (at (point->x, point->y));

        for (++point; point != points.end(); ++point)
            path.lineTo (at (point->x, point->y));

        if (closed)
            path.closeSubPath();
    }

    void line (float u0, float v0, float u1, float v1) { polyline ({ { u0, v0 }, { u1, v1 } }); }

    void arc (float u, float v, float radiusU, float radiusV, float from, float to)
    {
        const auto centre = at (u, v);
        // The final true starts the arc as a new sub-path, so it never joins the previous stroke.
        path.addCentredArc (centre.x, centre.y, length (radiusU), length (radiusV), 0.0f, from, to, true);
    }

    void rectangle (float u0, float v0, float u1, float v1)
    {
        path.addRectangle (juce::Rectangle<float> (at (u0, v0), at (u1, v1)));
    }

    void ellipse (float u, float v, float w, float h)
    {
        path.addEllipse (juce::Rectangle<float> (at (u, v), at (u + w, v + h)));
    }

    const juce::Point<float> origin;
    const float side;
    juce::Path path;
};

void addSave (IconPen& pen)
{
    // The outline's corner radius stays 1.5 px at every size.
    pen.path.addRoundedRectangle (pen.origin.x, pen.origin.y, pen.side, pen.side, 1.5f);
    // The tab along the top runs down from the top edge at 0.25, across at 0.32 and back up at
    // 0.72.
    pen.polyline ({ { 0.25f, 0.0f }, { 0.25f, 0.32f }, { 0.72f, 0.32f }, { 0.72f, 0.0f } });
    pen.rectangle (0.28f, 0.59f, 0.72f, 0.85f);
}

void addUndoOrRedo (IconPen& pen, bool redo)
{
    // Redo is undo mirrored about the box's vertical centre line.
    const auto u = [redo] (float value) { return redo ? 1.0f - value : value; };

    // The arrow head has its tip at 0.08. The curve then starts from that same tip, swings out and
    // ends low at 0.92. For redo, 0.35 becomes 0.65 and the tip becomes 0.92.
    pen.polyline ({ { u (0.35f), 0.10f }, { u (0.08f), 0.38f }, { u (0.35f), 0.66f } });
    pen.path.startNewSubPath (pen.at (u (0.08f), 0.38f));
    pen.path.cubicTo (pen.at (u (0.70f), 0.38f), pen.at (u (0.95f), 0.50f), pen.at (u (0.80f), 0.92f));
}

void addSettings (IconPen& pen)
{
    for (int k = 0; k < 8; ++k)
    {
        // Eight spokes, 45 degrees apart, run from radius 0.34 to 0.52 about the centre. For k = 2
        // the angle is pi / 2, the direction (1, 0), and the spoke runs from (0.84, 0.5) to (1.02,
        // 0.5), just past the box edge.
        const auto angle = (float) k * pi / 4.0f;
        const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
        const auto inner = juce::Point<float> (0.5f, 0.5f) + direction * 0.34f;
        const auto outer = juce::Point<float> (0.5f, 0.5f) + direction * 0.52f;
        pen.line (inner.x, inner.y, outer.x, outer.y);
    }

    pen.ellipse (0.16f, 0.16f, 0.68f, 0.68f);
    pen.ellipse (0.38f, 0.38f, 0.24f, 0.24f);
}

void addFavourite (IconPen& pen)
{
    // Two mirrored curves run from the bottom tip to the notch at (0.5, 0.26). Their control
    // points lie outside the box to round the lobes.
    pen.path.startNewSubPath (pen.at (0.5f, 0.95f));
    pen.path.cubicTo (pen.at (-0.25f, 0.42f), pen.at (0.10f, -0.10f), pen.at (0.5f, 0.26f));
    pen.path.cubicTo (pen.at (0.90f, -0.10f), pen.at (1.25f, 0.42f), pen.at (0.5f, 0.95f));
    pen.path.closeSubPath();
}

void addMicrophone (IconPen& pen)
{
    const auto top = pen.at (0.32f, 0.0f);
    // The corner radius of 0.18 is half the 0.36 width, so both ends are full semicircles.
    pen.path.addRoundedRectangle (top.x, top.y, pen.length (0.36f), pen.length (0.62f), pen.length (0.18f));
    // The arc runs clockwise from 3 o'clock to 9 o'clock, the lower half. Centre 0.46 plus radius
    // 0.34 puts its bottom at 0.80, where the stem starts.
    pen.arc (0.5f, 0.46f, 0.34f, 0.34f, pi / 2.0f, 3.0f * pi / 2.0f);
    pen.line (0.5f, 0.80f, 0.5f, 1.0f);
    pen.line (0.30f, 1.0f, 0.70f, 1.0f);
}

void addUserGuide (IconPen& pen)
{
    // A question mark: the hook runs on into the stem, then a dot.
    pen.arc (0.5f, 0.34f, 0.30f, 0.30f, -1.3f, 2.2f);
    pen.path.lineTo (pen.at (0.5f, 0.74f));
    // This stroke is only 0.02 long; the painter's rounded end caps turn it into the dot.
    pen.line (0.5f, 0.96f, 0.5f, 0.98f);
}

void addIcon (IconPen& pen, int icon)
{
    using Icon = IconButton::Icon;

    switch (icon)
    {
        case Icon::previous: pen.polyline ({ { 0.65f, 0.10f }, { 0.25f, 0.50f }, { 0.65f, 0.90f } }); break;
        case Icon::next: pen.polyline ({ { 0.35f, 0.10f }, { 0.75f, 0.50f }, { 0.35f, 0.90f } }); break;
        case Icon::save: addSave (pen); break;
        case Icon::reset:
            pen.arc (0.5f, 0.5f, 0.45f, 0.45f, -2.4f, 2.0f);
            pen.polyline ({ { 0.02f, 0.05f }, { 0.12f, 0.33f }, { 0.38f, 0.20f } });
            break;
        case Icon::undo: addUndoOrRedo (pen, false); break;
        case Icon::redo: addUndoOrRedo (pen, true); break;
        case Icon::settings: addSettings (pen); break;
        case Icon::presetPanel:
            for (auto v : { 0.15f, 0.50f, 0.85f })
                pen.line (0.05f, v, 0.95f, v);
            break;
        case Icon::favourite: addFavourite (pen); break;
        case Icon::moduleOpen: pen.line (0.10f, 0.5f, 0.90f, 0.5f); break;
        case Icon::moduleCollapsed:
            pen.line (0.10f, 0.5f, 0.90f, 0.5f);
            pen.line (0.5f, 0.10f, 0.5f, 0.90f);
            break;
        case Icon::openFile:
            pen.polyline ({ { 0.0f, 0.85f }, { 0.0f, 0.15f }, { 0.38f, 0.15f }, { 0.5f, 0.30f }, { 1.0f, 0.30f },
                            { 1.0f, 0.85f } },
                          true);
            break;
        case Icon::play: pen.polyline ({ { 0.15f, 0.0f }, { 0.15f, 1.0f }, { 1.0f, 0.5f } }, true); break;
        case Icon::pause:
            pen.rectangle (0.15f, 0.05f, 0.40f, 0.95f);
            pen.rectangle (0.60f, 0.05f, 0.85f, 0.95f);
            break;
        case Icon::stop: pen.rectangle (0.10f, 0.10f, 0.90f, 0.90f); break;
        case Icon::loop:
            pen.arc (0.5f, 0.5f, 0.48f, 0.36f, 0.4f, 5.6f);
            pen.polyline ({ { 0.72f, 0.0f }, { 0.92f, 0.20f }, { 0.66f, 0.34f } });
            break;
        case Icon::exportFile:
            pen.line (0.5f, 0.70f, 0.5f, 0.0f);
            pen.polyline ({ { 0.22f, 0.28f }, { 0.5f, 0.0f }, { 0.78f, 0.28f } });
            pen.polyline ({ { 0.05f, 0.65f }, { 0.05f, 1.0f }, { 0.95f, 1.0f }, { 0.95f, 0.65f } });
            break;
        case Icon::record: pen.ellipse (0.08f, 0.08f, 0.84f, 0.84f); break;
        case Icon::microphone: addMicrophone (pen); break;
        case Icon::userGuide: addUserGuide (pen); break;
        case Icon::bypass:
            pen.arc (0.5f, 0.54f, 0.46f, 0.46f, 0.6f, 5.68f);
            pen.line (0.5f, -0.04f, 0.5f, 0.46f);
            break;
        case Icon::close:
            pen.line (0.10f, 0.10f, 0.90f, 0.90f);
            pen.line (0.90f, 0.10f, 0.10f, 0.90f);
            break;
        // Any other id, numIcons included, leaves the path empty.
        default: break;
    }
}
} // namespace

juce::Path makeIconPath (int icon, juce::Rectangle<float> box)
{
    IconPen pen (box);
    addIcon (pen, icon);
    return pen.path;
}

bool isFilledIcon (int icon, bool active)
{
    using Icon = IconButton::Icon;

    switch (icon)
    {
        case Icon::play:
        case Icon::pause:
        case Icon::stop:
        case Icon::record: return true;
        // The outline is stroked at rest and filled while the button is active.
        case Icon::favourite: return active;
        default: return false;
    }
}
} // namespace kestrovan
