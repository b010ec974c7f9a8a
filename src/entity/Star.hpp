#pragma once
// One occupied cell of the star board: a coloured tile with its colour, its
// place, links to its four orthogonal neighbours and the list of those that
// share its colour. It can show itself selected, fall, slide left, breathe as
// the idle hint, collect its same-colour cluster and pop.
//
// The board owns its cells and rebuilds every cell's links after each change;
// a cell never changes the board's tables itself. Links are plain pointers:
// the board keeps every cell of a board alive until it unlinks them all.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite.hpp"
#include "engine/ui/particles.hpp"

class Star;

// The cells of the cluster being collected. The board empties it before a
// search, puts the first cell in, reads it and empties it again; Search only
// appends to it.
extern std::vector<Star*> STAR_SAME_LIST;

class Star : public std::enable_shared_from_this<Star> {
public:
    static constexpr int kColours = 5;
    // [column - 1][row - 1]: 0 empty, 1 to 5 a colour.
    using Grid = std::array<std::array<int, 10>, 10>;

    // The neighbours with the cell's colour, in the order up, down, left,
    // right; taken out from the front by Search. Never more than four.
    class List {
    public:
        bool empty() const { return head_ == size_; }
        std::size_t size() const { return std::size_t(size_ - head_); }
        void clear() { head_ = size_ = 0; }
        void push_back(Star* s) { items_[size_++] = s; }
        Star* pop_front() { return items_[head_++]; }
        Star* operator[](std::size_t i) const { return items_[head_ + i]; }

    private:
        std::array<Star*, 4> items_{};
        unsigned char head_ = 0, size_ = 0;
    };

    // A cell of colour 1 with no neighbours and no place, whose view shows the
    // colour-1 tile.
    static std::shared_ptr<Star> create();

    // The colour word of a colour 1 to 5 ("" for any other) and its pop colour.
    static const std::string& colourWord(int type);
    static eng::Color4B popColour(int type);
    static std::string imagePath(int type) { return "CUI/" + colourWord(type) + ".png"; }
    static std::string selectedImagePath(int type) { return "CUI/" + colourWord(type) + "_heart.png"; }

    void setPosition(float x, float y);
    eng::Vec2 getPosition() const;
    // Sets the colour (1 to 5) and, while the view exists, shows its tile; this
    // also ends a selected look. Another value is refused with a debug line.
    void setTpye(int t);
    int getType() const { return type; }
    void setOnTaget();
    // Mode 1 falls n cells, mode 2 slides n cells left, over 0.2 seconds; any
    // mode first stops the view's animations and sets its scale to 1.
    void move(int mode, int n);
    void breath();
    // row: the column number; col: the row number (the board's tables are
    // indexed column first).
    void setUDLF(int row, int col, Star* up, Star* down, Star* left, Star* right);
    void FindList();
    // Collects the cluster into STAR_SAME_LIST, depth first, consuming the
    // lists it walks; with a grid copy, every cell reached becomes 0 in it.
    void Search(Grid* copy);
    // Pops after the delay: the burst, the pop sound, the links cleared, the view gone.
    void destroy(double delay);
    void RadiusMode1();

    int type = 1;
    eng::SpritePtr view;
    Star* up = nullptr;     // column - 1
    Star* down = nullptr;   // column + 1
    Star* left = nullptr;   // row - 1
    Star* right = nullptr;  // row + 1
    List STAR_LIST;
    int row = 0;  // the column number, 1 to 10 from the left
    int col = 0;  // the row number, 1 to 10 from the bottom
    eng::ParticleSystemPtr emitter;

private:
    void pop();
};
using StarPtr = std::shared_ptr<Star>;
