// The desktop tools that the magic pen's gestures bring up. The launcher implements this.
#pragma once

class ISiblingTools
{
public:
    virtual ~ISiblingTools() = default;

    // For a square, and for a circle. Neither may wait for the tool.
    virtual void StartMagnifier() = 0;
    virtual void StartBeamora() = 0;
};
