#pragma once
// A world position in pixels, x to the right and y upward.
struct Position {
    double x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

// Anything the camera can follow: it keeps its world position in one record.
class Positioned {
public:
    virtual ~Positioned() = default;
    virtual const Position& get_position() const = 0;
};
