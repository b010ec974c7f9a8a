/*
 * Builds the full set of monster records from compact tables and serves them through one shared
 * DataTable. load() makes the numbered records in a vector whose slot is id - 1: buildEarly()
 * fills ids 1 to 120 from written-out rows, and buildBlocks() derives ids 121 to 529 from a
 * position layout, per-block values and a growth rule for hit points. Both begin a record with
 * start() and set its kind through applyKind(), while special() takes the ids from 1001 up
 * straight from their rows. The finished records are then moved into the table, and the path
 * methods turn their stored sound names into file paths.
 */
#include "data/data_monsterConfig.hpp"

#include <charconv>
#include <optional>
#include <stdexcept>

namespace {

// The table is a function-local static, so it is constructed on first use and can be asked for
// even while other files' statics are being initialised. load() and unload() change its contents
// but not the object, so a reference from monsterConfigs() stays valid across both.
DataTable<MonsterConfig>& table() {
    static DataTable<MonsterConfig> t;
    return t;
}

// start() puts this in front of a table's short model name and monsterModelShapeName() takes it
// off again, so the two must share the one constant.
constexpr std::string_view kModelPrefix = "gunwake_";

// Kinds fix several fields together; every ground monster is one of them.
enum Kind : unsigned char { walker, thrower, goldRunner, boss };

// The values index kTints, so a new tint needs its colour at the same place in that array.
enum Tint : unsigned char { white, green, orange, cyan, yellow };
constexpr eng::Color3B kTints[] = {{255, 255, 255}, {69, 160, 4}, {255, 114, 0}, {31, 214, 222}, {255, 255, 0}};

// One monster as the tables below write it; the model without "gunwake_".
struct Cell {
    const char* model = nullptr;  // null: no record in this cell
    // applyKind() turns this into the monster type, attack type, attack time, harm and boss flag.
    Kind kind = walker;
    // Throwers end with speed 0 and no movement whatever stands here, because applyKind() clears
    // both.
    int speed = 0;
    MoveRule move;
    Tint tint = white;
    // The final hit points, copied to the record as they stand. The bases of the later blocks
    // differ: they are still multiplied by 11 / 10.
    int blood = 0;
};

// ---------------------------------------------------------------------------
// Ids 1 to 120: the monsters of campaign levels 1 to 10, then blocks 1 and 2
// and the start of block 3, every value written out.

struct FirstRow {
    // Picks the slot id - 1 in the output, so the order of the rows carries no meaning, but each
    // id must lie within the vector.
    int id;
    Cell m;
};
const FirstRow kFirstLevels[] = {
    {1, {"monster2", walker, 10, {0, 0}, white, 103}},
    {2, {"monster1", walker, 10, {0, 0}, white, 115}},
    {3, {"monster1", walker, 50, {100, 0}, green, 126}},
    {4, {"monster2", walker, 15, {100, 0}, white, 126}},
    {5, {"monster3", walker, 10, {0, 0}, white, 190}},
    {6, {"monster3", walker, 10, {0, 0}, white, 210}},
    {7, {"monster2", walker, 15, {200, 0}, white, 190}},
    {8, {"monster3", walker, 15, {100, 0}, white, 190}},
    {9, {"monster1", walker, 50, {100, 0}, green, 180}},
    {10, {"monster2", walker, 10, {0, 0}, white, 276}},
    {11, {"monster3", walker, 10, {0, 0}, white, 299}},
    {12, {"monster1", walker, 15, {200, 0}, white, 253}},
    {13, {"monster2", walker, 15, {100, 0}, white, 253}},
    {14, {"monster4", walker, 10, {0, 0}, white, 345}},
    {15, {"monster3", goldRunner, 15, {0, 0}, yellow, 5750}},
    {16, {"monster2", walker, 10, {0, 0}, white, 330}},
    {17, {"monster1", walker, 10, {0, 0}, white, 352}},
    {18, {"monster3", walker, 15, {200, 0}, white, 308}},
    {19, {"monster4", walker, 15, {100, 0}, white, 308}},
    {20, {"monster3", walker, 6, {0, 0}, orange, 2200}},
    {21, {"monster2", walker, 10, {0, 0}, white, 462}},
    {22, {"monster1", walker, 10, {0, 0}, white, 517}},
    {23, {"monster4", walker, 15, {200, 0}, white, 418}},
    {24, {"monster1", walker, 15, {100, 0}, white, 396}},
    {25, {"monster2", walker, 50, {200, 0}, green, 462}},
    {26, {"dog1", walker, 100, {0, 0}, white, 165}},
    {27, {"dog1", walker, 100, {50, 0}, white, 220}},
    {28, {"dog1", walker, 100, {200, 0}, white, 275}},
    {29, {"dog1", walker, 100, {150, 0}, white, 330}},
    {30, {"dog1", walker, 100, {100, 0}, white, 330}},
    {31, {"monster2", walker, 10, {0, 0}, white, 539}},
    {32, {"monster1", walker, 10, {0, 0}, white, 605}},
    {33, {"monster4", walker, 15, {200, 0}, white, 506}},
    {34, {"monster2", walker, 15, {100, 0}, white, 506}},
    {35, {"dog1", walker, 100, {0, 0}, white, 506}},
    {36, {"monster2", walker, 6, {100, 0}, orange, 3300}},
    {37, {"monster1", walker, 50, {100, 0}, green, 495}},
    {38, {"monster3", goldRunner, 15, {0, 0}, yellow, 7700}},
    {39, {"boss1", boss, 20, {200, 0}, white, 27500}},
};

// Ids 40 to 120 by their position in the blocks of 35 (id = 40 + 35 (block - 1) + position - 1).
struct EarlyBlockRow {
    int pos;
    // The same position in three successive blocks, named by the first id of each. Row 6 therefore
    // describes ids 45, 80 and 115.
    Cell ids40, ids75, ids110;
};
// The third cell stops at position 11, which is id 120. From position 12 on it is empty, because
// id 121 and later come from buildBlocks().
const EarlyBlockRow kEarlyBlocks[] = {
    {1, {"monster2", walker, 10, {0, 0}, white, 572}, {"monster1", walker, 15, {0, 0}, cyan, 792}, {"monster2", walker, 10, {0, 0}, white, 1100}},
    {2, {"monster3", walker, 10, {0, 0}, white, 627}, {"monster2", walker, 15, {0, 0}, cyan, 869}, {"monster1", walker, 10, {0, 0}, white, 1210}},
    {3, {"monster4", walker, 15, {200, 0}, white, 605}, {"monster3", walker, 30, {200, 0}, cyan, 847}, {"monster3", walker, 15, {200, 0}, white, 1177}},
    {4, {"monster1", walker, 6, {100, 0}, orange, 3300}, {"monster4", walker, 30, {150, 0}, cyan, 781}, {"monster4", walker, 60, {100, 0}, green, 1089}},
    {5, {"dog1", walker, 100, {150, 0}, white, 550}, {"monster3", walker, 30, {100, 0}, cyan, 880}, {"monster3", walker, 60, {100, 0}, green, 1507}},
    {6, {"monster1", thrower, 0, {0, 0}, white, 440}, {"monster2", walker, 10, {0, 0}, white, 891}, {"monster1", walker, 10, {0, 0}, white, 1243}},
    {7, {"monster2", thrower, 0, {0, 0}, white, 220}, {"monster1", walker, 10, {0, 0}, white, 968}, {"monster4", walker, 10, {0, 0}, white, 1353}},
    {8, {"monster3", thrower, 0, {0, 0}, white, 330}, {"monster3", walker, 15, {200, 0}, white, 979}, {"monster2", walker, 15, {200, 0}, white, 1364}},
    {9, {"monster4", thrower, 0, {0, 0}, white, 385}, {"monster4", walker, 15, {100, 0}, cyan, 1023}, {"monster3", walker, 6, {100, 0}, orange, 4950}},
    {10, {"monster1", thrower, 0, {0, 0}, white, 385}, {"monster1", thrower, 0, {0, 0}, white, 847}, {"monster1", walker, 6, {100, 0}, orange, 4950}},
    {11, {"monster1", walker, 10, {0, 0}, white, 704}, {"monster3", walker, 10, {0, 0}, white, 979}, {"monster1", walker, 10, {0, 0}, white, 1364}},
    {12, {"monster1", walker, 10, {0, 0}, white, 649}, {"monster4", walker, 10, {0, 0}, white, 902}, {}},
    {13, {"dog1", walker, 100, {200, 0}, white, 748}, {"monster1", walker, 15, {200, 0}, white, 1045}, {}},
    {14, {"monster4", walker, 15, {100, 0}, white, 803}, {"monster3", walker, 15, {100, 0}, cyan, 1122}, {}},
    {15, {"monster1", thrower, 0, {0, 0}, white, 671}, {"monster1", thrower, 0, {0, 0}, white, 935}, {}},
    {16, {"monster3", goldRunner, 15, {100, 0}, yellow, 8800}, {"monster2", goldRunner, 15, {100, 0}, yellow, 11000}, {}},
    {17, {"monster1", walker, 10, {0, 30}, white, 748}, {"dog1", walker, 100, {0, 0}, green, 1045}, {}},
    {18, {"monster1", walker, 15, {0, 50}, white, 726}, {"dog1", walker, 105, {0, 0}, green, 1012}, {}},
    {19, {"monster1", walker, 10, {0, 30}, white, 770}, {"dog1", walker, 110, {200, 0}, green, 1078}, {}},
    {20, {"monster1", walker, 15, {0, 50}, white, 792}, {"dog1", walker, 115, {150, 0}, green, 1100}, {}},
    {21, {"monster1", walker, 20, {0, 50}, white, 715}, {"dog1", walker, 120, {100, 0}, green, 1001}, {}},
    {22, {"monster3", walker, 10, {0, 0}, white, 858}, {"monster3", walker, 6, {0, 0}, orange, 1199}, {}},
    {23, {"monster2", walker, 10, {0, 0}, white, 836}, {"monster4", walker, 6, {0, 0}, orange, 1166}, {}},
    {24, {"monster1", walker, 6, {200, 0}, orange, 3850}, {"monster1", walker, 6, {200, 0}, orange, 1232}, {}},
    {25, {"monster4", walker, 15, {0, 30}, white, 902}, {"monster2", walker, 6, {100, 0}, orange, 1254}, {}},
    {26, {"monster2", thrower, 0, {0, 0}, white, 825}, {"monster3", thrower, 0, {0, 0}, orange, 5500}, {}},
    {27, {"monster2", walker, 10, {0, 0}, white, 968}, {"monster1", walker, 10, {0, 0}, white, 1353}, {}},
    {28, {"monster3", walker, 10, {0, 0}, white, 990}, {"monster2", walker, 10, {0, 0}, white, 1386}, {}},
    {29, {"monster4", walker, 15, {200, 0}, white, 935}, {"monster3", walker, 15, {200, 0}, white, 1309}, {}},
    {30, {"monster1", walker, 15, {100, 0}, white, 990}, {"monster4", walker, 15, {100, 0}, white, 1386}, {}},
    {31, {"dog1", walker, 100, {100, 0}, white, 968}, {"monster2", walker, 15, {100, 0}, cyan, 1848}, {}},
    {32, {"monster1", walker, 30, {0, 50}, white, 968}, {"monster1", walker, 30, {0, 50}, white, 1353}, {}},
    {33, {"monster4", thrower, 0, {0, 0}, white, 990}, {"monster1", thrower, 0, {0, 0}, orange, 4400}, {}},
    {34, {"monster3", goldRunner, 15, {100, 0}, yellow, 9900}, {"dog1", goldRunner, 15, {100, 0}, yellow, 12100}, {}},
    {35, {"boss1", boss, 20, {200, 0}, white, 44000}, {"boss1", boss, 20, {200, 0}, white, 66000}, {}},
};

// Pairs used to overwrite one field of a finished early record; here the attack time that
// applyKind() gave by kind.
struct IdValue {
    int id;
    int value;
};
// Seconds between throws, and between a boss's blows.
const IdValue kEarlyAttackTimes[] = {{39, 4},  {45, 5}, {46, 3}, {47, 5},  {48, 6},  {49, 7},  {54, 5},
                                     {65, 5},  {72, 5}, {74, 4}, {84, 5},  {89, 4},  {100, 7}, {107, 7},
                                     {109, 2}};
// Kill pay and experience go by id alone: {last id, value} of each run of ids.
struct UpTo {
    // The run includes this id and starts just after the previous row's last id, so the rows must
    // be in ascending order.
    int lastId;
    int value;
};
// Ids 1 to 55 pay 5, ids 56 to 109 pay 10 and ids 110 to 120 pay 15. A last id below 120 would
// leave the remaining ids with 0.
const UpTo kEarlyDollars[] = {{55, 5}, {109, 10}, {120, 15}};
const UpTo kEarlyExp[] = {{15, 4}, {30, 3}, {50, 4}, {70, 3}, {80, 4}, {84, 5}, {120, 4}};

struct EarlyDrop {
    int id;
    MonsterDrop drop;
};
const EarlyDrop kEarlyDrops[] = {{15, {0, 53, 5}}, {38, {0, 54, 3}}, {55, {0, 55, 3}},
                                 {73, {0, 55, 3}}, {89, {0, 56, 3}}, {108, {0, 56, 3}}};
// The armoured walkers: body hits do a fifth, headshots half as much again.
constexpr const char* kEarlyArmoured = "75-79, 83, 105";

// Which ids take each sound; "a-b" is a run of ids. Each row sets one of the three fields.
struct SoundIds {
    // A null field means that this row leaves that sound of the record alone, so attack, death and
    // headshot rows can cover the same ids without erasing each other.
    const char* attackSound = nullptr;
    const char* deathSound = nullptr;
    // Written without ".mp3", unlike the other two, because headshotSoundPath() adds the
    // extension. Writing it here would double it.
    const char* headshotSound1 = nullptr;
    // Read by forEachId() while loading, so a typing error shows up as an exception from load()
    // and not at compile time.
    const char* ids = "";
};
const SoundIds kEarlySounds[] = {
    {.attackSound = "attackSound1.mp3",
     .ids = "4, 8, 9, 14, 18, 20, 21, 23, 25, 30, 31, 41, 42, 45-47, 51, 52, 62, 72, 75, 80, 84, 91, 92, 97, 103, "
            "104, 107, 114"},
    {.attackSound = "attackSound2.mp3",
     .ids = "2, 5, 10, 15, 17, 24, 26, 29, 32-35, 37, 43, 50, 53, 55, 57, 58, 65-67, 70, 77, 85, 86, 88, 89, 93, "
            "96, 100, 110, 120"},
    {.attackSound = "attackSound3.mp3",
     .ids = "13, 16, 19, 22, 36, 40, 48, 49, 59, 61, 63, 64, 68, 69, 73, 76, 78, 79, 82, 94, 95, 98, 101, 105, "
            "108, 113, 116, 118, 119"},
    {.attackSound = "attackSound4.mp3",
     .ids = "1, 3, 6, 7, 11, 12, 27, 28, 38, 44, 54, 56, 60, 71, 81, 83, 87, 90, 99, 102, 106, 111, 112, 115, 117"},
    {.attackSound = "attackSoundb1.mp3", .ids = "39, 74, 109"},
    {.deathSound = "deathSoundn1.mp3",
     .ids = "2, 3, 12, 16, 18, 26, 27, 31, 34, 35, 40, 42, 43, 49, 56, 59, 66, 75-77, 84, 85, 92, 93, 99-101, "
            "110, 111, 119, 120"},
    {.deathSound = "deathSoundn2.mp3",
     .ids = "1, 4, 9-11, 17, 19, 24, 25, 30, 41, 48, 50, 51, 57, 58, 64, 65, 67, 82, 83, 91, 98, 112, 117, 118"},
    {.deathSound = "deathSoundw1.mp3",
     .ids = "13, 20, 21, 32, 37, 44-46, 54, 61-63, 70, 72, 79, 81, 86, 89, 94, 95, 102, 103, 107, 113-115"},
    {.deathSound = "deathSoundw2.mp3",
     .ids = "5-8, 14, 22, 23, 28, 29, 33, 36, 47, 52, 53, 60, 68, 69, 71, 78, 80, 87, 88, 96, 97, 104-106, 116"},
    {.deathSound = "deathSoundd1.mp3", .ids = "15, 38, 55, 73, 90, 108"},
    {.deathSound = "deathSoundb1.mp3", .ids = "39, 74, 109"},
    {.headshotSound1 = "headshotSound1_1",
     .ids = "5-7, 10-12, 14-16, 21, 27, 33, 36, 37, 40, 41, 46, 48, 50, 57, 62, 63, 69, 72, 76, 77, 81, 83, 84, "
            "86-88, 92, 93, 95, 99, 101, 104-106, 111, 115, 117, 118, 120"},
    {.headshotSound1 = "headshotSound1_2",
     .ids = "3, 4, 8, 17, 18, 24-26, 28, 30, 32, 38, 39, 49, 52, 55, 60, 61, 64, 66-68, 70, 71, 74, 75, 78-80, "
            "82, 90, 91, 96, 98, 100, 102, 107, 109, 112-114, 119"},
    {.headshotSound1 = "headshotSound1_3",
     .ids = "1, 2, 9, 13, 19, 20, 22, 23, 29, 31, 34, 35, 42-45, 47, 51, 53, 54, 56, 58, 59, 65, 73, 85, 89, 94, "
            "97, 103, 108, 110, 116"},
};

// ---------------------------------------------------------------------------
// Ids 121 to 529: blocks 3 (from position 12) to 14 follow one layout by
// position, with values of their own per block and hit points that grow by
// a rule.

constexpr int kFirstBlockId = 40;
// Also the length of kLayout and the number of characters in each string of kBlockSounds. The
// arithmetic in blockOf() and positionOf() rests on it too.
constexpr int kBlockSize = 35;

// Death sounds: N is n1 or n2, W is w1 or w2; the runners and the boss have their own.
enum Pool : char { poolN = 'n', poolW = 'w', runner = 'd', bossPool = 'b' };

struct LayoutRow {
    // Rows are fetched as kLayout[position - 1], so they must stay in position order with no gaps;
    // this number only labels them.
    int pos;
    Kind kind;
    const char* model;
    int speed;
    MoveRule move;
    Tint tint;
    // The value is the letter that goes into the death sound's file name. It belongs to the
    // position and stays the same when block 3 swaps the model.
    Pool pool;
    // Blocks 5 to 14 grow from this value one after another, so a change here reaches all of them.
    // Positions 16, 34 and 35 are the exception: their bases come from BlockValues in every block
    // from 4 on.
    int base4;  // base hit points in block 4
};
const LayoutRow kLayout[kBlockSize] = {
    {1, walker, "monster2", 10, {0, 0}, white, poolN, 1400},
    {2, walker, "monster2", 10, {0, 0}, white, poolN, 1540},
    {3, walker, "monster2", 15, {200, 0}, white, poolN, 1490},
    {4, walker, "monster3", 15, {100, 0}, green, poolW, 1380},
    {5, walker, "monster3", 6, {100, 0}, green, poolW, 1910},
    {6, walker, "monster3", 10, {0, 0}, white, poolW, 1580},
    {7, walker, "monster3", 10, {0, 0}, white, poolW, 1720},
    {8, walker, "monster1", 15, {200, 0}, white, poolN, 1730},
    {9, walker, "monster1", 15, {100, 0}, orange, poolN, 1820},
    {10, walker, "monster1", 30, {100, 0}, orange, poolN, 1490},
    {11, walker, "monster1", 10, {0, 0}, white, poolN, 1730},
    {12, walker, "monster4", 10, {0, 0}, white, poolW, 1590},
    {13, walker, "monster4", 15, {200, 0}, white, poolW, 1860},
    {14, walker, "monster4", 15, {100, 0}, orange, poolW, 1980},
    {15, thrower, "monster4", 0, {0, 0}, white, poolW, 1660},
    {16, goldRunner, "dog1", 15, {100, 0}, yellow, runner, 14000},
    {17, walker, "monster2", 10, {0, 0}, white, poolN, 1860},
    {18, walker, "monster2", 10, {0, 0}, white, poolN, 1790},
    {19, walker, "monster2", 15, {200, 0}, white, poolN, 1910},
    {20, walker, "monster3", 15, {100, 0}, white, poolW, 1960},
    {21, walker, "monster3", 30, {100, 0}, white, poolW, 1770},
    {22, walker, "monster3", 10, {0, 0}, white, poolW, 2120},
    {23, walker, "monster3", 10, {0, 0}, white, poolW, 2070},
    {24, walker, "monster1", 15, {200, 0}, white, poolN, 2180},
    {25, walker, "monster1", 15, {100, 0}, white, poolN, 2220},
    {26, thrower, "monster1", 0, {0, 0}, white, poolN, 2050},
    {27, walker, "monster1", 10, {0, 0}, white, poolN, 2400},
    {28, walker, "monster4", 10, {0, 0}, white, poolW, 2460},
    {29, walker, "monster4", 15, {200, 0}, white, poolW, 2320},
    {30, walker, "monster4", 15, {100, 0}, white, poolW, 2460},
    {31, walker, "monster4", 6, {0, 0}, cyan, poolW, 3290},
    {32, walker, "monster2", 30, {100, 0}, white, poolN, 2400},
    {33, thrower, "monster3", 0, {0, 0}, orange, poolW, 2460},
    {34, goldRunner, "dog1", 15, {100, 0}, yellow, runner, 15000},
    {35, boss, "boss1", 20, {200, 0}, white, bossPool, 90000},
};

// A gold runner's drop: no drop when the probability is 0; an entry with item 0 is absent.
struct RunnerDrop {
    // Copied to the record's dropItemProbability. At 0 the record keeps an empty drop list as
    // well, whatever the entries say.
    int probability = 0;
    // Room for one or two entries. A row that writes one leaves the second zeroed, and
    // buildBlocks() skips it by its item 0.
    MonsterDrop entries[2] = {};
};

struct BlockValues {
    // blockValues() finds a row by its index, block - 3, so the rows must run from block 3 upwards
    // without gaps.
    int block;
    int dollars[2];   // positions 1 to 16, 17 to 35
    // One value for the whole block, unlike the pay and headshot values, which change after
    // position 16.
    int exp;
    int headshot[2];  // positions 1 to 16, 17 to 35
    RunnerDrop drop16, drop34;
    // The two gold runners and the boss do not follow the step; their bases are written out block
    // by block.
    int base16, base34, base35;
    // 12 raises the base by a fifth before rounding down to a multiple of ten. 10 leaves it as it
    // was, so in blocks 10 to 14 the positions that follow the rule keep the hit points of block
    // 9.
    int step;  // tenths: base = 10 * floor(step * previous base / 100); 0 where the bases are written out
};
const BlockValues kBlocks[] = {
    {3, {15, 15}, 4, {10, 10}, {}, {99, {{0, 57, 3}}}, 12000, 13000, 80000, 0},
    {4, {15, 20}, 5, {10, 20}, {99, {{0, 57, 3}}}, {99, {{0, 57, 3}}}, 14000, 15000, 90000, 0},
    {5, {20, 20}, 6, {20, 20}, {99, {{0, 58, 3}}}, {99, {{0, 58, 3}}}, 16000, 17000, 100000, 12},
    {6, {25, 25}, 7, {20, 20}, {99, {{0, 58, 3}}}, {99, {{0, 58, 3}}}, 18000, 19000, 110000, 12},
    {7, {25, 30}, 8, {20, 20}, {99, {{0, 59, 3}}}, {1, {{0, 59, 3}}}, 20000, 21310, 120000, 12},
    {8, {30, 30}, 9, {20, 20}, {1, {{0, 59, 3}}}, {1, {{0, 60, 3}}}, 22720, 25570, 130000, 12},
    {9, {35, 35}, 10, {20, 20}, {1, {{0, 59, 5}, {60, 60, 3}}}, {1, {{0, 59, 5}, {60, 60, 3}}}, 27260, 30680, 150000, 12},
    {10, {35, 40}, 11, {20, 40}, {1, {{0, 60, 5}, {60, 61, 3}}}, {1, {{0, 60, 5}, {60, 61, 3}}}, 27260, 30680, 160000, 10},
    {11, {40, 40}, 13, {40, 40}, {1, {{0, 60, 5}, {60, 61, 3}}}, {1, {{0, 61, 5}, {60, 62, 3}}}, 27260, 30680, 170000, 10},
    {12, {45, 45}, 15, {40, 40}, {1, {{0, 61, 5}, {60, 62, 3}}}, {1, {{0, 61, 5}, {60, 62, 3}}}, 27260, 30680, 180000, 10},
    {13, {45, 50}, 18, {40, 40}, {1, {{0, 62, 5}, {60, 63, 3}}}, {1, {{0, 62, 5}, {60, 63, 3}}}, 27260, 30680, 190000, 10},
    {14, {50, 50}, 22, {40, 40}, {1, {{0, 62, 5}, {60, 63, 3}}}, {1, {{0, 63, 5}, {60, 64, 3}}}, 27260, 30680, 200000, 10},
};
// Subtracted from a block number to index kBlocks and kBlockSounds, so both tables must begin with
// this block.
constexpr int kFirstLayoutBlock = 3;
// Sizes the array in Bases. It must agree with the last rows of kBlocks and kBlockSounds and with
// the last id: 40 + 35 * 14 - 1 = 529.
constexpr int kLastBlock = 14;

// Block 3 from position 12 (ids 121 to 144): the layout with these departures and written-out bases.
struct Departure {
    // buildBlocks() takes row id - 121, so the rows must be consecutive from 121 to 144, including
    // those that change nothing but the base.
    int id;
    // Needed in every row, since block 3 has no growth rule to fall back on. Like the other bases
    // it is multiplied by 11 / 10 to give the hit points.
    int base;
    // Null keeps the layout's model for this position.
    const char* model = nullptr;
    // Optional, so that a written 0 can be told apart from "keep the layout's speed".
    std::optional<int> speed = {};
    // Optional for the same reason: {0, 0} is a real rule, walking straight, and must differ from
    // leaving the layout's rule in place.
    std::optional<MoveRule> move = {};
    // True makes a thrower of a position that is a walker in the layout. False keeps the layout's
    // kind, so it cannot turn a thrower back into a walker.
    bool thrower = false;
    int attackTime = 0;  // 0: the kind's
};
// Example: id 126 is position 17, where the layout has monster2 at speed 10. This row makes it
// dog1 at speed 100, and its base 1330 gives 1330 * 11 / 10 = 1463 hit points.
const Departure kBlock3[] = {
    {.id = 121, .base = 1140, .model = "monster2"},
    {.id = 122, .base = 1330, .model = "monster3"},
    {.id = 123, .base = 4500, .speed = 6},
    {.id = 124, .base = 1190, .model = "monster1"},
    {.id = 125, .base = 12000, .model = "monster2"},
    {.id = 126, .base = 1330, .model = "dog1", .speed = 100},
    {.id = 127, .base = 1280, .model = "dog1", .speed = 100, .move = MoveRule{50, 0}},
    {.id = 128, .base = 1370, .model = "dog1", .speed = 100},
    {.id = 129, .base = 1400, .model = "dog1", .speed = 100, .move = MoveRule{150, 0}},
    {.id = 130, .base = 1270, .model = "dog1", .speed = 100},
    {.id = 131, .base = 1520, .speed = 15},
    {.id = 132, .base = 1480, .speed = 15},
    {.id = 133, .base = 1560, .thrower = true, .attackTime = 5},
    {.id = 134, .base = 1590, .thrower = true, .attackTime = 5},
    {.id = 135, .base = 1470, .attackTime = 5},
    {.id = 136, .base = 1720},
    {.id = 137, .base = 1760},
    {.id = 138, .base = 1660},
    {.id = 139, .base = 1760},
    {.id = 140, .base = 2350},
    {.id = 141, .base = 1720},
    {.id = 142, .base = 1760},
    {.id = 143, .base = 13000},
    {.id = 144, .base = 80000},
};

// The sounds each position takes, one character per position 1 to 35 ('.':
// written out above). Attack: attackSound1 to 4, 'b' the boss's. Death: the
// first or second of the position's pool, 'd' the runners', 'b' the boss's.
// Headshot: headshotSound1_1 to 1_3.
struct BlockSounds {
    // As with kBlocks, the row is found by its index and not by this number, so the rows must stay
    // in block order.
    int block;
    // Each of the three strings must have 35 characters, as buildBlocks() reads character position
    // - 1 with no length check.
    const char* attack;
    // Example from block 4, position 4 (id 148): attack '2' gives attackSound2.mp3, death '1' with
    // the position's pool 'w' gives deathSoundw1.mp3, and headshot '1' gives headshotSound1_1.
    const char* death;
    const char* headshot;
};
//            position:  12345678901234567890123456789012345
const BlockSounds kBlockSounds[] = {
    { 3, "...........24344234413142311222312b", "...........2211d11122121221111121db", "...........322313131322331322313221"},
    { 4, "3212422214243344434423443234412232b", "111121222121212d12111122122211121db", "13313231113221323132321223323123123"},
    { 5, "2123112212414411214123424141122313b", "211122222121121d11212111221211112db", "33132331312222313122132232311333132"},
    { 6, "3431432234421112343231144212133432b", "121212121121111d22212122212211212db", "31223232233232321313122321231131321"},
    { 7, "3334214244141123124443431144342412b", "111222212212111d11222122121112212db", "12122221312331323323321213221313212"},
    { 8, "3222434223441314343121413334431333b", "121211122121221d12211221112211112db", "13321311232223322221132121312113111"},
    { 9, "3324124141212413423431234324233113b", "211212222122111d12222111221121221db", "21313213222313113222112111121133333"},
    {10, "3314131414421442312212111443243311b", "222122221111211d21121212122222111db", "31332111322311331111112333331322222"},
    {11, "4231221342422414314211121134322414b", "111212211122222d21212112121222121db", "21232232223131122311232212313311133"},
    {12, "3143312413211123123121241214134343b", "221111122121212d12211212111212112db", "23233121111113132213122212222333133"},
    {13, "3343423411311342131411341133422234b", "122211111112122d22212211122112211db", "12211113213233233122333113112313221"},
    {14, "1242232234411332333132123124122312b", "112121112211212d22212211221112111db", "23321123232111132113313321311133131"},
};

// ---------------------------------------------------------------------------
// The bonus level's flying targets and the gift-drop monsters.

struct SpecialRow {
    int id;
    const char* model;
    // The monsterType constant itself, not a Kind: special() does not call applyKind(), so harm
    // and attack time also stand in the row.
    int monsterType;
    // Final hit points, used without the 11 / 10 that the blocks apply.
    int blood;
    int speed;
    int attackTime;
    int harm;
    int dollars;
    int dropProbability;
    MonsterDrop drop;  // item 0: no drop list
    const char* attackSound;
    const char* deathSound;
    // Without an extension, as in the early sound lists.
    const char* headshotSound;
};
const SpecialRow kSpecials[] = {
    {1001, "monster10", 5, 50, 15, 0, 0, 20, 0, {}, "attackSound1.mp3", "deathSoundw2.mp3", "headshotSound1_2"},
    {1002, "monster11", 5, 50, 15, 0, 0, 40, 0, {}, "attackSound1.mp3", "deathSoundw2.mp3", "headshotSound1_2"},
    {1003, "monster14", 5, 50, 15, 0, 0, 60, 0, {}, "attackSound1.mp3", "deathSoundw2.mp3", "headshotSound1_2"},
    {2001, "monster3", 4, 180, 15, 1, 0, 5, 100, {0, 101, 500}, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
    {2002, "monster3", 4, 230, 15, 1, 0, 5, 100, {0, 102, 80000}, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
    {2003, "monster3", 4, 300, 15, 1, 0, 5, 100, {0, 103, 2}, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
    {2004, "monster3", 4, 400, 15, 1, 0, 5, 100, {0, 104, 100}, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
    {2005, "monster2", 1, 103, 10, 1, 10, 5, 100, {0, 101, 500}, "attackSound4.mp3", "deathSoundn2.mp3", "headshotSound1_3"},
    {2006, "monster2", 1, 103, 10, 1, 10, 5, 100, {0, 102, 80000}, "attackSound4.mp3", "deathSoundn2.mp3", "headshotSound1_3"},
};
// The same for every row of kSpecials, as is the headshot pay below, which is why neither has a
// column.
constexpr int kSpecialExp = 4;
constexpr int kSpecialHeadshotDollar = 10;

// ---------------------------------------------------------------------------

constexpr int kNumbered = 529;

// Calls f(id) for every id of a list such as "4, 8, 45-47".
template <class F>
void forEachId(std::string_view list, F&& f) {
    // The list is read in place through pointers. A dash must touch both of its numbers, because
    // from_chars does not skip blanks.
    const char* p = list.data();
    const char* end = p + list.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == ',')) ++p;
        // Separators at the end of the list finish it quietly instead of being taken for a missing
        // number.
        if (p == end) break;
        int first = 0, last = 0;
        auto r = std::from_chars(p, end, first);
        // Also reached when a number is too large for int. The message quotes the rest of the list
        // so that the bad spot can be found.
        if (r.ec != std::errc()) throw std::logic_error("monster id list: not a number at \"" + std::string(p, end) + "\"");
        p = r.ptr;
        last = first;
        if (p < end && *p == '-') {
            r = std::from_chars(p + 1, end, last);
            if (r.ec != std::errc()) throw std::logic_error("monster id list: a run without its end");
            p = r.ptr;
        }
        // Both ends are included, so "45-47" calls f with 45, 46 and 47. A single number has last
        // equal to first and gives one call.
        for (int id = first; id <= last; ++id) f(id);
    }
}

// Takes the first run that ends at or after the id. With kEarlyExp, id 84 stops at {84, 5} and
// gives 5, while id 85 goes on to {120, 4} and gives 4.
template <std::size_t N>
int byIdRange(const UpTo (&runs)[N], int id) {
    for (const UpTo& r : runs)
        if (id <= r.lastId) return r.value;
    // Reached only for an id beyond the last run.
    return 0;
}

// Every record starts from the fields all records share and its model's hit tables.
MonsterConfig start(int id, std::string_view model) {
    // Fields not set here or by the caller keep the defaults of the struct, such as the defence
    // values of 1 and the empty sound names.
    MonsterConfig m;
    m.id = id;
    m.model = std::string(kModelPrefix) + std::string(model);
    m.headshotComboDollar = 20;
    m.headshotEffect1 = "effect_headshoot_no";
    m.headshotEffect2 = "effect_headshoot";
    // The shape tables are asked with the short model name, without the prefix. The record holds
    // pointers to the shapes, which is why load() sets up those tables first.
    m.headshotArea = monsterHitShapes::head(model);
    m.collisionPoint = monsterHitShapes::body(model);
    return m;
}

// Call it after speed and moveRule are set, since a thrower has both cleared here, and before any
// attack time of the monster's own, since that field is always overwritten.
void applyKind(MonsterConfig& m, Kind kind) {
    // These are a plain walker's values; the cases below change only what differs. A boss
    // therefore keeps the walker type and is marked by the boss flag alone.
    m.monsterType = monsterType::walker;
    m.attackType = attackType::blow;
    m.attackTime = 1;
    m.harm = 10;
    m.boss = 0;
    switch (kind) {
        case walker: break;
        case thrower:
            m.monsterType = monsterType::thrower;
            m.attackType = attackType::thrower;
            m.attackTime = 4;
            m.speed = 0;
            m.moveRule = {};
            break;
        case goldRunner:
            m.monsterType = monsterType::goldRunner;
            m.harm = 0;
            m.goldMonsterblood = 2;
            break;
        case boss:
            m.attackTime = 2;
            m.boss = 1;
            break;
    }
}

// Used for ids 1 to 120. Pay, experience, sounds and drops are still missing from the result;
// buildEarly() adds them once all these records are in place.
MonsterConfig fromCell(int id, const Cell& c) {
    MonsterConfig m = start(id, c.model);
    m.speed = c.speed;
    m.moveRule = c.move;
    m.monsterColor = kTints[c.tint];
    m.blood = c.blood;
    applyKind(m, c.kind);
    return m;
}

// Works in passes: first whole records from the cells, then single fields by id. The passes must
// stay in this order, because storing a cell's record replaces everything in the slot. The vector
// must already hold at least 120 elements.
void buildEarly(std::vector<MonsterConfig>& out) {
    for (const FirstRow& r : kFirstLevels) out[r.id - 1] = fromCell(r.id, r.m);
    for (const EarlyBlockRow& r : kEarlyBlocks) {
        const Cell* cells[] = {&r.ids40, &r.ids75, &r.ids110};
        for (int b = 0; b < 3; ++b) {
            // Besides marking the end of the third block's cells, this keeps a null model from
            // reaching start(), where making a string_view from it would be undefined.
            if (!cells[b]->model) continue;
            // For b = 1 and position 16 this is 40 + 35 + 16 - 1 = 90.
            int id = kFirstBlockId + kBlockSize * b + r.pos - 1;
            out[id - 1] = fromCell(id, *cells[b]);
        }
    }
    for (int id = 1; id <= 120; ++id) {
        MonsterConfig& m = out[id - 1];
        m.deathRrewardDollar = byIdRange(kEarlyDollars, id);
        m.deathRrewardEXP = byIdRange(kEarlyExp, id);
        m.headshotDollar = 10;
        // Relies on the type set by fromCell() and on the pay set just above, so it has to come
        // after both.
        if (m.monsterType == monsterType::goldRunner) m.goldMonsterDollar = m.deathRrewardDollar;
    }
    // Replaces the kind's default: id 46 is a thrower and would otherwise attack every 4 seconds,
    // but its entry makes it 3.
    for (const IdValue& t : kEarlyAttackTimes) out[t.id - 1].attackTime = t.value;
    for (const EarlyDrop& d : kEarlyDrops) {
        out[d.id - 1].dropItemProbability = 99;
        out[d.id - 1].dropItemId = {d.drop};
    }
    forEachId(kEarlyArmoured, [&](int id) {
        // Other records keep the default of 1 for both values.
        out[id - 1].bodyDefenseValue = 0.2;
        out[id - 1].headDefenseValue = 1.5;
    });
    for (const SoundIds& s : kEarlySounds)
        forEachId(s.ids, [&](int id) {
            // Only the field named by the row is assigned, so a sound given by an earlier row of
            // another sort survives.
            MonsterConfig& m = out[id - 1];
            if (s.attackSound) m.attackSound = s.attackSound;
            if (s.deathSound) m.deathSound = s.deathSound;
            if (s.headshotSound1) m.headshotSound1 = s.headshotSound1;
        });
}

// Meant for ids from 40 up. Id 148 gives 108 / 35 + 1 = 4 here and 108 % 35 + 1 = 4 for its
// position. For id 39 the position would be 0, which is no valid row.
int blockOf(int id) { return (id - kFirstBlockId) / kBlockSize + 1; }
int positionOf(int id) { return (id - kFirstBlockId) % kBlockSize + 1; }

// No range check: the block must be 3 to 14, which holds for ids 121 to 529.
const BlockValues& blockValues(int block) { return kBlocks[block - kFirstLayoutBlock]; }
const BlockSounds& blockSounds(int block) { return kBlockSounds[block - kFirstLayoutBlock]; }

// Base hit points by block and position; blood is base * 11 / 10.
struct Bases {
    // Indexed by block and position as they are counted, from 1, hence the extra row and column.
    // Positions 1 to 11 of block 3 stay 0 and are not read, since block 4 starts afresh from
    // base4.
    int at[kLastBlock + 1][kBlockSize + 1] = {};
    Bases() {
        for (const Departure& d : kBlock3) at[3][positionOf(d.id)] = d.base;
        // Blocks must be filled in ascending order, because from block 5 on each base is computed
        // from the block before.
        for (int k = 4; k <= kLastBlock; ++k) {
            const BlockValues& v = blockValues(k);
            for (int p = 1; p <= kBlockSize; ++p) {
                // The written-out positions are tested first, so they win over both base4 and the
                // growth rule. For the others, take position 3: 1490 in block 4 becomes 1490 * 12
                // / 100 = 178, so 1780 in block 5, and then 2130 in block 6. Integer division does
                // the rounding down.
                if (p == 16) at[k][p] = v.base16;
                else if (p == 34) at[k][p] = v.base34;
                else if (p == 35) at[k][p] = v.base35;
                else if (k == 4) at[k][p] = kLayout[p - 1].base4;
                else at[k][p] = 10 * (at[k - 1][p] * v.step / 100);
            }
        }
    }
};

std::string attackSoundFor(char c) {
    if (c == 'b') return "attackSoundb1.mp3";
    // The leading std::string matters: adding a char to a bare literal would move a pointer
    // instead of joining text.
    return std::string("attackSound") + c + ".mp3";
}

// 'd' and 'b' name a whole file by themselves, so the pool counts only for the digits: '2' with
// poolN gives deathSoundn2.mp3.
std::string deathSoundFor(char c, Pool pool) {
    if (c == 'd') return "deathSoundd1.mp3";
    if (c == 'b') return "deathSoundb1.mp3";
    return std::string("deathSound") + char(pool) + c + ".mp3";
}

void buildBlocks(std::vector<MonsterConfig>& out) {
    // Computed on the first call and kept, so loading again does not repeat the work.
    static const Bases bases;
    for (int id = 121; id <= kNumbered; ++id) {
        const int k = blockOf(id), p = positionOf(id);
        const LayoutRow& row = kLayout[p - 1];
        // Only block 3 has departures. For the other blocks the pointer is null, and each use
        // below tests it first.
        const Departure* dep = k == 3 ? &kBlock3[id - 121] : nullptr;

        MonsterConfig m = start(id, dep && dep->model ? dep->model : row.model);
        m.speed = row.speed;
        m.moveRule = row.move;
        m.monsterColor = kTints[row.tint];
        // A departure's thrower flag is decided here so that the kind's attack type and time come
        // with it. Id 133 thus stands still, although the layout gives its position a speed of 15.
        applyKind(m, dep && dep->thrower ? thrower : row.kind);
        if (dep) {
            // Applied after applyKind(), or the kind's defaults would undo them: id 135 is a
            // thrower and keeps its own attack time of 5 instead of 4.
            if (dep->speed) m.speed = *dep->speed;
            if (dep->move) m.moveRule = *dep->move;
            if (dep->attackTime) m.attackTime = dep->attackTime;
        }
        // Every base is a multiple of ten, so the division is exact: 1780 becomes 1958.
        m.blood = bases.at[k][p] * 11 / 10;

        const BlockValues& v = blockValues(k);
        // Selects between the two values of dollars and headshot. Position 16, the first gold
        // runner, still belongs to the first half.
        const int half = p <= 16 ? 0 : 1;
        m.deathRrewardDollar = v.dollars[half];
        m.deathRrewardEXP = v.exp;
        m.headshotDollar = v.headshot[half];
        if (m.monsterType == monsterType::goldRunner) {
            m.goldMonsterDollar = m.deathRrewardDollar;
            // The layout has gold runners only at positions 16 and 34, so anything other than 16
            // means 34 here.
            const RunnerDrop& drop = p == 16 ? v.drop16 : v.drop34;
            // In block 3 the first runner, id 125, has probability 0 and so gets no drop list,
            // while the second, id 143, does.
            if (drop.probability > 0) {
                m.dropItemProbability = drop.probability;
                for (const MonsterDrop& e : drop.entries)
                    if (e.item) m.dropItemId.push_back(e);
            }
        }

        const BlockSounds& s = blockSounds(k);
        m.attackSound = attackSoundFor(s.attack[p - 1]);
        // The pool is the layout's even where the model departs from it: id 121 uses monster2 but
        // takes deathSoundw2.mp3, as position 12 has pool 'w'.
        m.deathSound = deathSoundFor(s.death[p - 1], row.pool);
        m.headshotSound1 = std::string("headshotSound1_") + s.headshot[p - 1];
        out[id - 1] = std::move(m);
    }
}

// Copies the row nearly field by field. Colour, experience and headshot pay are the same for all
// rows and are set here.
MonsterConfig special(const SpecialRow& r) {
    MonsterConfig m = start(r.id, r.model);
    m.monsterType = r.monsterType;
    m.attackType = attackType::blow;
    m.boss = 0;
    m.blood = r.blood;
    m.speed = r.speed;
    m.attackTime = r.attackTime;
    m.harm = r.harm;
    m.monsterColor = kTints[white];
    m.deathRrewardDollar = r.dollars;
    m.deathRrewardEXP = kSpecialExp;
    m.headshotDollar = kSpecialHeadshotDollar;
    m.dropItemProbability = r.dropProbability;
    // A row without an item leaves the list empty, which the header defines as having no drop
    // list.
    if (r.drop.item) m.dropItemId = {r.drop};
    m.attackSound = r.attackSound;
    m.deathSound = r.deathSound;
    m.headshotSound1 = r.headshotSound;
    return m;
}

// The flag exists because attack and death names are stored with their extension and the headshot
// fields without.
std::string soundPath(const std::string& name, bool addExtension) {
    // Without this test an empty name would become "sounds/" or "sounds/.mp3", and the caller
    // could not tell that there is nothing to play.
    if (name.empty()) return {};
    return "sounds/" + name + (addExtension ? ".mp3" : "");
}

}  // namespace

std::string MonsterConfig::attackSoundPath() const { return soundPath(attackSound, false); }
std::string MonsterConfig::deathSoundPath() const { return soundPath(deathSound, false); }
std::string MonsterConfig::headshotSoundPath() const { return soundPath(headshotSound1, true); }
// The records built by load() leave headshotSound2 empty, so for them this returns an empty path.
std::string MonsterConfig::bodyHitSoundPath() const { return soundPath(headshotSound2, true); }

// "gunwake_monster2" gives "monster2", and a name without the prefix comes back unchanged. The
// result points into the caller's characters, so it must not outlive them.
std::string_view monsterModelShapeName(std::string_view model) {
    if (model.substr(0, kModelPrefix.size()) == kModelPrefix) model.remove_prefix(kModelPrefix.size());
    return model;
}

const DataTable<MonsterConfig>& monsterConfigs() { return table(); }
// Takes the record by value, so a caller that moves one in, as load() does, avoids copying its
// strings and drop list.
void monsterConfig(MonsterConfig record) { table().put(std::move(record)); }

void data_monsterConfig::unload() { table().clear(); }

void data_monsterConfig::load() {
    // The hit tables stand before the first record names them.
    monsterHitShapes::models();
    // Makes a repeated load start from nothing. The records are entered only after both builders
    // have finished, so if an id list throws, the table is left empty rather than half filled.
    table().clear();

    // Created at full size because the builders assign by index, id - 1, and do not append.
    std::vector<MonsterConfig> numbered(kNumbered);
    buildEarly(numbered);
    buildBlocks(numbered);
    // Walking the vector enters the ids in ascending order, and the special rows continue it from
    // 1001. The records are moved out, so the vector is not to be read afterwards.
    for (MonsterConfig& m : numbered) monsterConfig(std::move(m));
    for (const SpecialRow& r : kSpecials) monsterConfig(special(r));
}
