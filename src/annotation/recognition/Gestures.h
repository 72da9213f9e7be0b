// The tests by which CGestureStroke tells shapes apart. Each looks at the normalised points, of which there must be
// one.
#pragma once

class CGestureStroke;

class IGesture
{
public:
    virtual ~IGesture() = default;
    virtual bool Match(const CGestureStroke& stroke) const = 0;
};

// Stays near the circle that fills the box.
struct CGestureCircle : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Keeps out of the middle of the box.
struct CGestureSquare : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Has its apex at the top, and both sides low.
struct CGestureTriangle : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Has its apex at the bottom, and both sides high.
struct CGestureTriangleInverse : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Stays near a diagonal of the box.
struct CGestureLine : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Passes over the top on its way from one side to the other.
struct CGestureArcConvex : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Passes through the bottom on its way from one side to the other.
struct CGestureArcConcave : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Bulges to the left on its way down.
struct CGestureArcLeft : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};

// Bulges to the right on its way down.
struct CGestureArcRight : IGesture
{
    bool Match(const CGestureStroke& stroke) const override;
};
