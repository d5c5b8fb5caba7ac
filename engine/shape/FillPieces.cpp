#include "engine/shape/FillPieces.h"

#include "engine/shape/SharedPath.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velumo::engine {

namespace {

// Paths smaller than this are filled whole: cutting would only add calls.
constexpr int MinElements = 256;
constexpr std::size_t MinContours = 8;
// Contours closer than this (in the path's own units, twips for shapes) stay in one piece, so a
// cut holds at ordinary scales.
constexpr double MinCutGap = 40.0;
// Neighbouring pieces are joined until they span this much along the cut.
constexpr double PieceExtent = 600.0;
// Two pieces are filled apart only when at least this many device pixels separate them.
constexpr double MinDeviceGap = 1.25;
constexpr int MaxDepth = 4;

struct Contour {
    int begin = 0, end = 0; // element range
    QRectF bounds;
};

double low(const QRectF& r, int axis)
{
    return axis == 0 ? r.left() : r.top();
}
double high(const QRectF& r, int axis)
{
    return axis == 0 ? r.right() : r.bottom();
}

void appendContour(QPainterPath& out, const QPainterPath& source, const Contour& contour)
{
    for (int i = contour.begin; i < contour.end; ++i) {
        const QPainterPath::Element& e = source.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.moveTo(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            out.lineTo(e.x, e.y);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < contour.end) {
                const QPainterPath::Element& c2 = source.elementAt(i + 1);
                const QPainterPath::Element& to = source.elementAt(i + 2);
                out.cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(to.x, to.y));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break; // consumed with its curve
        }
    }
}

// Groups contours along an axis: a group ends where the next contour starts at least MinCutGap
// after the farthest end so far. Returns the groups and the gaps between them.
std::vector<std::vector<Contour>> cutAlong(std::vector<Contour> contours, int axis, std::vector<double>& gaps)
{
    std::sort(contours.begin(), contours.end(),
        [axis](const Contour& a, const Contour& b) { return low(a.bounds, axis) < low(b.bounds, axis); });
    std::vector<std::vector<Contour>> groups;
    gaps.clear();
    double reach = 0;
    for (const Contour& contour : contours) {
        const double start = low(contour.bounds, axis);
        if (groups.empty() || start - reach >= MinCutGap) {
            if (!groups.empty())
                gaps.push_back(start - reach);
            groups.emplace_back();
            reach = high(contour.bounds, axis);
        } else {
            reach = std::max(reach, high(contour.bounds, axis));
        }
        groups.back().push_back(contour);
    }
    return groups;
}

QRectF unite(const std::vector<Contour>& contours)
{
    QRectF bounds = contours.front().bounds;
    for (const Contour& c : contours)
        bounds |= c.bounds;
    return bounds;
}

} // namespace

struct FillPieces::Node {
    int axis = 0;
    QPainterPath path; // a leaf's contours
    std::vector<Contour> contours; // a leaf's contours while building
    std::vector<Node> children; // ordered along the axis, apart by `gaps`
    std::vector<double> gaps;

    bool isLeaf() const { return children.empty(); }
};

namespace {

using Node = FillPieces::Node;

Node buildNode(std::vector<Contour> contours, int axis, int depth)
{
    if (depth < MaxDepth && contours.size() > 1) {
        for (int attempt = 0; attempt < 2; ++attempt, axis = 1 - axis) {
            std::vector<double> gaps;
            auto groups = cutAlong(contours, axis, gaps);
            if (groups.size() < 2)
                continue;
            Node node;
            node.axis = axis;
            // Neighbouring groups that are leaves are joined while they stay short, so a piece
            // holds a few glyphs rather than one.
            std::vector<Contour> pending;
            double pendingStart = 0;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const QRectF bounds = unite(groups[g]);
                Node child = buildNode(std::move(groups[g]), 1 - axis, depth + 1);
                const bool joins
                    = child.isLeaf() && !pending.empty() && high(bounds, axis) - pendingStart <= PieceExtent;
                if (g > 0 && !joins) {
                    if (!pending.empty()) {
                        Node leaf;
                        leaf.contours = std::move(pending);
                        node.children.push_back(std::move(leaf));
                        pending.clear();
                    }
                    node.gaps.push_back(gaps[g - 1]);
                }
                if (child.isLeaf()) {
                    if (pending.empty())
                        pendingStart = low(bounds, axis);
                    pending.insert(pending.end(), child.contours.begin(), child.contours.end());
                } else {
                    node.children.push_back(std::move(child));
                }
            }
            if (!pending.empty()) {
                Node leaf;
                leaf.contours = std::move(pending);
                node.children.push_back(std::move(leaf));
            }
            if (node.children.size() < 2)
                break;
            return node;
        }
    }
    Node leaf;
    leaf.contours = std::move(contours);
    return leaf;
}

// Copies each leaf's contours into a path of its own.
void materialise(Node& node, const QPainterPath& source)
{
    if (node.isLeaf()) {
        node.path.setFillRule(source.fillRule());
        for (const Contour& c : node.contours)
            appendContour(node.path, source, c);
        node.contours = {};
        return;
    }
    for (Node& child : node.children)
        materialise(child, source);
}

void appendLeaves(const Node& node, QPainterPath& out)
{
    if (node.isLeaf()) {
        out.addPath(node.path);
        return;
    }
    for (const Node& child : node.children)
        appendLeaves(child, out);
}

void visitNode(const Node& node, const double scale[2], Qt::FillRule rule, const FillPieces::Visitor& visit)
{
    if (node.isLeaf()) {
        visit(node.path);
        return;
    }
    const double axisScale = scale[node.axis];
    std::size_t i = 0;
    while (i < node.children.size()) {
        std::size_t j = i;
        while (j + 1 < node.children.size() && node.gaps[j] * axisScale < MinDeviceGap)
            ++j;
        if (i == j) {
            visitNode(node.children[i], scale, rule, visit);
        } else {
            // Too close at this scale to be filled apart.
            QPainterPath joined;
            joined.setFillRule(rule);
            for (std::size_t k = i; k <= j; ++k)
                appendLeaves(node.children[k], joined);
            visit(joined);
        }
        i = j + 1;
    }
}

} // namespace

FillPieces FillPieces::build(const QPainterPath& path)
{
    FillPieces pieces;
    const int count = path.elementCount();
    if (count < MinElements)
        return pieces;
    std::vector<Contour> contours;
    for (int i = 0; i < count;) {
        Contour contour;
        contour.begin = i;
        const QPainterPath::Element& first = path.elementAt(i);
        double x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
        ++i;
        while (i < count && !path.elementAt(i).isMoveTo()) {
            const QPainterPath::Element& e = path.elementAt(i);
            x0 = std::min(x0, e.x);
            x1 = std::max(x1, e.x);
            y0 = std::min(y0, e.y);
            y1 = std::max(y1, e.y);
            ++i;
        }
        contour.end = i;
        contour.bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1));
        contours.push_back(contour);
    }
    if (contours.size() < MinContours)
        return pieces;
    auto root = std::make_shared<Node>(buildNode(std::move(contours), 1, 0));
    if (root->isLeaf())
        return pieces;
    materialise(*root, path);
    pieces.m_root = std::move(root);
    pieces.m_elements = std::size_t(count);
    pieces.m_rule = path.fillRule();
    return pieces;
}

bool FillPieces::visit(const QTransform& transform, const Visitor& visitor) const
{
    if (!m_root || transform.type() > QTransform::TxScale)
        return false;
    const double scale[2] = {std::abs(transform.m11()), std::abs(transform.m22())};
    visitNode(*m_root, scale, m_rule, visitor);
    return true;
}

bool FillPieces::fill(QPainter& painter, const QBrush& brush) const
{
    return visit(painter.worldTransform(), [&](const QPainterPath& piece) { painter.fillPath(piece, brush); });
}

} // namespace velumo::engine

namespace velumo::engine {

namespace {

void prepareNode(const FillPieces::Node& node)
{
    prepareSharedPath(node.path);
    for (const FillPieces::Node& child : node.children)
        prepareNode(child);
}

} // namespace

void FillPieces::prepareForThreads() const
{
    if (m_root)
        prepareNode(*m_root);
}

} // namespace velumo::engine
