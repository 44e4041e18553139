#pragma once
// The construction tool's proposal: a straight piece from the start point F
// toward the track cursor C, walked on the placement grid and cut short
// where track, terrain, land or the map edge forbid it. Pure: the track,
// the terrain and the land reach it only through the two query interfaces
// below, which the world fills (src/construction) and tests fake.
#include <cstdint>
#include <string_view>
#include <vector>

#include "rail/rail_types.h"
#include "support/sub.h"

namespace tetsuro {

enum class TrackMode { Ground, Elevated, Embankment, Tunnel };

// Why the walk ended where it did.
enum class ProposalStop {
    Empty,            // nothing to walk: F and C share a grid cell, or the start piece points elsewhere
    Target,           // reached the cursor
    Length,           // 1400 m in y or x
    Junction,         // three ends, or two with a platform
    EndAngle,         // an end more than 30 degrees off
    Joined,           // joined an end within 30 degrees
    NoSwitch,         // track there but no switch can be made
    Crossing,         // a piece runs along the line through the point
    StationBuilding,  // a station building under the strip
    Height,           // the terrain or the height range forbids the next step
    MapEdge,          // the next step leaves the grid
};
std::string_view stopName(ProposalStop s);

// The piece type a mode builds (tunnel mode builds 2 and 3; 2 is given).
int trackModeType(TrackMode m);

// Track the walk meets. Angles are plan directions in degrees (0..360).
class ProposalRailQuery {
public:
    virtual ~ProposalRailQuery() = default;
    // The angle around the circle (0..180) between direction (w, v) and the
    // only piece through the point; -1 with none, -2 with several.
    virtual double diffAngle(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) const = 0;
    struct End {
        int32_t piece = -1;
        double angle = 0;       // the piece's plan direction
        bool platform = false;  // a platform lies along the piece
    };
    // Ends of pieces at the point, in descending piece number.
    virtual std::vector<End> endsAt(int64_t z, int64_t y, int64_t x) const = 0;
    // Some piece lies on the point.
    virtual bool anyOn(int64_t z, int64_t y, int64_t x) const = 0;
    // A new piece leaving the point in direction d (through plan point
    // (w, v) a little way along it) can make the point a switch.
    virtual bool switchPossible(int64_t z, int64_t y, int64_t x, double d, int64_t w, int64_t v) const = 0;
    // A piece passes through the point along (uy, ux) or its reverse, without
    // ending there.
    virtual bool runsAlong(int64_t z, int64_t y, int64_t x, int64_t uy, int64_t ux) const = 0;
};

// Terrain and land the walk reads.
class ProposalLandQuery {
public:
    virtual ~ProposalLandQuery() = default;
    // Ground height under a real point (kOutsideZ-like off the map).
    virtual double ground(int64_t y, int64_t x) const = 0;
    // Land type of a mesh (-1 off the map).
    virtual int32_t landType(int32_t my, int32_t mx) const = 0;
    // What buying the meshes of the list costs (roads excluded).
    virtual int64_t landPrice(const std::vector<MeshYX>& meshes) const = 0;
};

struct ProposalInput {
    RailPoint from;                // F
    int64_t cy = 0, cx = 0;        // the track cursor
    int64_t cz = 0;                // its base height (set by cursor moves and builds only)
    TrackMode mode = TrackMode::Ground;
    int32_t gradient = 0;          // -5..5 (tens of per mille); ignored at grade
    int32_t cls = 9;               // speed class 3..100
    int64_t gs = 50, ms = 100;     // placement grid, mesh size (dm)
    int64_t gy = 0, gx = 0;        // grid lines (Map::m_gy, m_gx)
    friend bool operator==(const ProposalInput&, const ProposalInput&) = default;
};

// One tunnel-mode sub-piece: type 2 (cutting) or 3 (tunnel).
struct ProposalPart {
    int type = 0;
    RailPoint a, b;
    friend bool operator==(const ProposalPart&, const ProposalPart&) = default;
};

struct TrackProposal {
    RailPoint end;                 // E (F when nothing is proposed)
    int64_t steps = 0;             // grid steps from F to E
    int64_t trackCost = 0;
    int64_t landCost = 0;
    std::vector<MeshYX> meshes;    // what the commit buys
    std::vector<ProposalPart> parts;  // tunnel mode: the sub-pieces
    ProposalStop stop = ProposalStop::Empty;
    bool empty() const { return steps == 0; }
    int64_t cost() const { return trackCost + landCost; }
    friend bool operator==(const TrackProposal&, const TrackProposal&) = default;
};

// Height steps per decimetre and the mesh size the height formulas use:
// m = ms / gs, but mesh 2.5 m on grid 1.0 m takes m = 10, and the formulas
// use gs * m so that gradients are true whatever the pair.
struct HeightScale {
    int64_t m = 1, ms = 1;
};
HeightScale heightScale(int64_t gs, int64_t ms);

// Track cost of a vector: rounded 3D length x class^2 / 100.
int64_t railCost(int64_t dz, int64_t dy, int64_t dx, int64_t cls);

// The meshes under a piece for buying: Sub::getUseMeshRail with widening
// len, leaving out railway property (7, 8, 9, 27), water (1), dug track
// land (10) and sea (0).
std::vector<MeshYX> useMeshRailBuy(const ProposalLandQuery& land, int64_t fy, int64_t fx, int64_t ty, int64_t tx,
                                   int64_t len);
// Land type of a mesh the purchase takes.
bool isBuyableTrackLand(int32_t typ);

// The tunnel-mode sub-pieces of F..E: split at mesh lines; a sub-piece is a
// tunnel (3) when the ground at both ends is 5 m or more above the track.
std::vector<ProposalPart> tunnelParts(const ProposalLandQuery& land, const RailPoint& f, const RailPoint& e);

// How rule 5 (a station building under the strip) is checked: Literal reads
// the whole strip F..P_i at every step; Fast reads the longest strip the walk
// can reach once and goes step by step only when that one holds a station
// building. The two give the same proposal (a randomised test holds them
// equal); Literal is kept for that test.
enum class ProposalPath { Fast, Literal };

TrackProposal proposeTrack(const ProposalInput& in, const ProposalRailQuery& rail, const ProposalLandQuery& land,
                           ProposalPath path = ProposalPath::Fast);

}  // namespace tetsuro
