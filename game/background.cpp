/*
 * Draws the scenery around the bunker: moon, range rings, horizon and stars. The shapes come from
 * constant tables: a 16-step circle for the moon and rings, a closed loop of points for the
 * horizon, and a star table that BuildStarList copies into g_starList. DrawStars reads that list,
 * so it draws nothing until BuildStarList has run; the other draw functions need no such call. The
 * renderer passed in supplies projection, camera and fog. kScreenClassSmall selects cheaper
 * drawing throughout: plain lines for textured bands, fewer rings and fewer stars.
 */
#include "game/background.h"

#include "engine/camera.h"
#include "engine/renderer.h"
#include "shell/application.h"

#include <cmath>

// Empty until BuildStarList fills it, and that emptiness is also what tells BuildStarList that the
// work is still to do.
std::vector<Star> g_starList;

namespace {

// Plain numbers without a constructor, so the table below is constant data; BuildStarList turns
// each row into a Star.
struct StarRow {
    float x, y, z, size, brightness;
};

// On the sphere of radius 10000 about the origin, 5 to 25 degrees above the horizon (in the
// upper half of the view, which looks 5 degrees down), spread all round the bunker; generated
// once and kept, so that every game shows the same sky.
const StarRow kStarTable[kStarCount] = {
    {-9760.039, 2050.633, 732.485, 2.754, 0.385},
    {-355.926, 1482.847, -9883.040, 2.407, 0.650},
    {8406.950, 3951.124, -3702.947, 2.758, 0.681},
    {-9859.904, 1483.384, 762.795, 2.895, 0.837},
    {-6369.411, 1988.354, -7448.292, 2.091, 0.789},
    {-5884.234, 3955.515, 7051.928, 2.282, 0.476},
    {-7056.610, 4083.122, -5790.713, 2.860, 0.953},
    {-8859.660, 1273.902, 4459.102, 2.840, 0.566},
    {-6859.051, 1973.494, -7004.194, 2.137, 0.714},
    {7967.653, 2483.987, 5508.749, 2.745, 0.927},
    {6643.035, 3261.346, 6725.601, 2.398, 0.397},
    {-5588.606, 3166.733, 7664.156, 2.603, 0.842},
    {9721.912, 2331.007, 225.464, 2.025, 0.598},
    {1905.371, 2953.299, 9362.029, 2.654, 0.965},
    {-1636.935, 2226.819, -9610.501, 2.717, 0.590},
    {9851.385, 1654.664, 460.758, 2.869, 0.558},
    {-2963.006, 2058.601, 9326.455, 2.593, 0.590},
    {-4237.313, 3819.827, 8213.045, 2.661, 0.424},
    {7386.118, 4196.710, -5275.689, 2.980, 0.980},
    {8115.397, 2253.434, -5390.952, 2.544, 0.467},
    {4599.983, 3317.163, 8236.297, 2.390, 0.314},
    {-3159.679, 1940.052, -9287.229, 2.635, 0.672},
    {-8734.832, 3945.663, -2852.096, 2.401, 0.794},
    {769.320, 4042.202, 9114.206, 2.566, 0.535},
    {3884.793, 1889.542, 9018.759, 2.053, 0.937},
    {8165.458, 2269.800, 5307.854, 2.981, 0.430},
    {686.153, 2962.198, -9526.520, 2.111, 0.376},
    {3243.077, 3841.883, 8644.211, 2.715, 0.690},
    {5723.251, 3571.897, -7381.460, 2.166, 0.343},
    {-4669.181, 4038.541, -7866.952, 2.499, 0.675},
    {3798.850, 2126.428, -9002.613, 2.537, 0.342},
    {-6213.339, 3272.750, 7119.237, 2.349, 0.256},
    {-9281.127, 3396.624, -1524.343, 2.369, 0.963},
    {9574.798, 948.323, -2724.689, 2.818, 0.505},
    {8393.026, 4135.302, 3529.362, 2.524, 0.357},
    {7424.431, 2073.014, -6370.277, 2.590, 0.995},
    {-841.443, 3334.611, 9390.013, 2.091, 0.789},
    {-6033.947, 3917.499, -6945.840, 2.215, 0.863},
    {5435.455, 2428.754, 8034.736, 2.019, 0.306},
    {6724.005, 1553.420, -7237.033, 2.061, 0.491},
    {-9032.789, 1862.881, -3865.023, 2.622, 0.346},
    {924.929, 1379.921, -9861.051, 2.782, 0.728},
    {-9821.306, 1724.182, 754.421, 2.981, 0.406},
    {-8905.431, 3785.320, -2522.827, 2.339, 0.721},
    {-9123.966, 2609.128, 3153.679, 2.154, 0.614},
    {4118.362, 3087.939, -8573.431, 2.167, 0.761},
    {1413.441, 4065.226, -9026.413, 2.653, 0.319},
    {5596.479, 2285.085, 7966.041, 2.547, 0.782},
    {-8191.195, 1567.590, -5517.878, 2.846, 0.386},
    {-9541.046, 2241.632, -1985.830, 2.815, 0.746},
    {-8347.360, 2581.959, -4863.647, 2.023, 0.253},
    {-2589.690, 3960.620, -8809.483, 2.624, 0.858},
    {-7401.859, 4083.647, -5341.939, 2.290, 0.866},
    {6665.894, 1446.901, 7312.478, 2.658, 0.345},
    {-9320.755, 3272.676, 1553.422, 2.417, 0.288},
    {-6637.257, 3588.738, 6562.604, 2.591, 0.901},
    {8835.603, 1565.289, 4413.840, 2.928, 0.585},
    {2427.437, 3104.632, 9190.691, 2.970, 0.468},
    {1487.741, 3214.815, 9351.556, 2.733, 0.833},
    {-5070.086, 3813.253, -7730.028, 2.054, 0.525},
    {9110.913, 2581.979, 3213.200, 2.949, 0.572},
    {-4352.856, 1764.147, -8828.388, 2.783, 0.301},
    {-7222.943, 1828.972, -6669.630, 2.638, 0.256},
    {-288.238, 3742.267, 9268.892, 2.891, 0.777},
    {-7441.563, 985.442, 6606.969, 2.879, 0.533},
    {-3897.080, 1342.743, -9110.972, 2.696, 0.365},
    {7649.507, 2036.820, 6110.352, 2.086, 0.978},
    {-9660.850, 1443.465, 2141.119, 2.676, 0.610},
    {8441.310, 4199.389, -3333.080, 2.076, 0.975},
    {7029.712, 3802.711, 6010.203, 2.685, 0.877},
    {-4544.470, 4056.460, 7930.506, 2.743, 0.942},
    {6246.052, 3375.110, -7042.404, 2.554, 0.267},
    {8071.379, 3368.867, -4848.049, 2.770, 0.371},
    {-7957.789, 4181.052, 4380.912, 2.459, 0.942},
    {4634.838, 2297.890, -8557.919, 2.312, 0.692},
    {6327.470, 2043.850, 7468.989, 2.371, 0.798},
    {-1662.343, 3614.088, 9174.693, 2.315, 0.599},
    {437.905, 1748.184, 9836.264, 2.013, 0.892},
    {4602.709, 1641.176, 8724.770, 2.072, 0.631},
    {-9072.572, 4197.139, 269.172, 2.481, 0.410},
    {9145.483, 3832.463, 1293.202, 2.903, 0.613},
    {-980.734, 3884.292, -9162.447, 2.081, 0.798},
    {9933.272, 1127.724, -241.563, 2.611, 0.927},
    {2555.538, 2242.521, -9404.272, 2.626, 0.612},
    {-6217.405, 1221.882, -7736.335, 2.772, 0.743},
    {-8690.437, 3537.530, -3458.639, 2.773, 0.396},
    {8162.868, 3684.287, -4449.002, 2.098, 0.470},
    {-7802.007, 3077.800, 5445.716, 2.125, 0.918},
    {-9256.284, 3698.485, -801.507, 2.601, 0.528},
    {-175.992, 1913.662, -9813.609, 2.686, 0.719},
    {-4087.132, 1499.953, 9002.527, 2.277, 0.309},
    {9891.902, 1209.100, -829.672, 2.010, 0.691},
    {-7555.751, 2772.180, 5935.120, 2.780, 0.506},
    {-8419.376, 3006.853, -4480.283, 2.508, 0.422},
    {-8368.456, 1796.204, 5171.325, 2.091, 0.694},
    {9811.810, 1155.226, 1547.202, 2.494, 0.314},
    {-1247.345, 3177.746, 9399.258, 2.566, 0.957},
    {-3403.546, 2139.782, 9156.266, 2.315, 0.635},
    {9111.282, 3457.561, 2242.725, 2.785, 0.986},
    {-503.947, 3842.928, -9218.348, 2.637, 0.422},
    {9429.783, 1631.187, 2901.453, 2.194, 0.706},
    {-4845.587, 3929.625, 7815.263, 2.072, 0.641},
    {7997.812, 3885.796, 4575.544, 2.358, 0.940},
    {2637.698, 3248.034, 9082.556, 2.683, 0.420},
    {-4383.004, 3752.615, -8167.445, 2.515, 0.955},
    {-2246.645, 3176.294, 9212.152, 2.771, 0.959},
    {2330.222, 1328.101, -9633.598, 2.414, 0.678},
    {-9215.795, 2593.441, 2888.457, 2.536, 0.483},
    {-9702.071, 2396.690, -354.528, 2.167, 0.297},
    {9471.746, 985.134, -3052.138, 2.007, 0.845},
    {-9824.183, 1529.009, 1071.245, 2.749, 0.524},
    {-1888.546, 3988.852, -8973.431, 2.132, 0.905},
    {5036.152, 1467.293, -8513.767, 2.101, 0.563},
    {9290.762, 3147.015, -1943.716, 2.565, 0.505},
    {-8870.029, 2499.487, 3882.672, 2.293, 0.972},
    {8677.439, 2757.926, -4134.718, 2.225, 0.282},
    {5549.391, 2116.573, -8045.147, 2.667, 0.606},
    {7277.587, 950.538, -6792.143, 2.147, 0.363},
    {9790.774, 1381.686, -1493.885, 2.680, 0.766},
    {3226.848, 3264.739, -8884.196, 2.363, 0.527},
};

// Shared by the moon, the two innermost range rings and the horizon. Each user binds it before its
// bands and unbinds it afterwards.
constexpr char kBandTexture[] = "smooth_line_segment.png";

// Circles are drawn in steps of 22.5 degrees; the soft ground bands in steps of 45.
constexpr int kCircleSteps = 16;
// A band takes every second entry of kCircle, so it is an eight-sided ring under a sixteen-sided
// line. The line still lies on it: for radius 300 the band's edges are at 250 and 350 on its
// corners, and halfway between corners they draw in to about 231 and 323.
constexpr int kBandStride = 2;
constexpr int kBandSteps = kCircleSteps / kBandStride;

constexpr double kPi = 3.14159265358979323846;

// Bearings from +z toward +x, like the horizon's.
struct UnitCircle {
    float s[kCircleSteps];
    float c[kCircleSteps];
    UnitCircle() {
        for (int k = 0; k < kCircleSteps; ++k) {
            // Step 0 gives s = 0 and c = 1, which is +z. Step 4 is 90 degrees and gives s = 1 with
            // c about 0, which is +x.
            const double a = double(k) * 2.0 * kPi / double(kCircleSteps);
            s[k] = float(std::sin(a));
            c[k] = float(std::cos(a));
        }
    }
};
// Filled at program start, since std::sin and std::cos run then, unlike the constexpr tables
// below. Code that runs during another file's static initialisation must not rely on it.
const UnitCircle kCircle;

// A closed ring as one triangle strip: an inner and an outer vertex at every step, the first
// pair repeated at the end. The band texture's soft profile runs across the ring (v).
struct RingStrip {
    // 34 vertices: 16 steps plus the repeated first one, with two vertices at each.
    static constexpr int kVertices = 2 * (kCircleSteps + 1);
    uint16_t indices[kVertices] = {};
    float uv[2 * kVertices] = {};
    constexpr RingStrip() {
        for (int i = 0; i < kVertices; ++i) {
            // The vertices are already in strip order, so the indices just count up. That also
            // lets a shorter ring use the front part of both tables.
            indices[i] = uint16_t(i);
            // u flips between 0 and 1 from one pair to the next, and v is 0 on the inner edge and
            // 1 on the outer. Vertex 5, the outer one of pair 2, gets (0, 1). An even number of
            // steps brings the closing pair back to the u of the first, so the seam matches; keep
            // kCircleSteps and kBandSteps even.
            uv[2 * i] = float((i / 2) & 1);
            uv[2 * i + 1] = float(i & 1);
        }
    }
};
constexpr RingStrip kRingStrip;

// The circle as separate line segments, two indices each, over 16 points. It needs no repeated
// point, because the indices themselves close the loop.
struct Outline {
    uint16_t indices[2 * kCircleSteps] = {};
    constexpr Outline() {
        for (int k = 0; k < kCircleSteps; ++k) {
            indices[2 * k] = uint16_t(k);
            // The remainder sends the last segment from point 15 back to point 0.
            indices[2 * k + 1] = uint16_t((k + 1) % kCircleSteps);
        }
    }
};
constexpr Outline kOutline;

// Works in screen coordinates: cx and cy are the centre, and the ring reaches halfWidth to either
// side of radius. Radius 60 with halfWidth 20 covers 40 to 80. A radius below halfWidth makes the
// inner one negative, which puts the inner vertices across the centre. The caller binds the
// texture.
void DrawMoonRing(Renderer& renderer, float cx, float cy, float radius, float halfWidth,
                  uint32_t colour, float alpha) {
    float xy[2 * RingStrip::kVertices];
    for (int i = 0; i <= kCircleSteps; ++i) {
        // At i = 16 this returns to step 0, so the closing pair equals the first pair exactly and
        // leaves no gap.
        const int k = i % kCircleSteps;
        const float inner = radius - halfWidth, outer = radius + halfWidth;
        xy[4 * i] = cx + inner * kCircle.s[k];
        xy[4 * i + 1] = cy + inner * kCircle.c[k];
        xy[4 * i + 2] = cx + outer * kCircle.s[k];
        xy[4 * i + 3] = cy + outer * kCircle.c[k];
    }
    renderer.DrawTriangles2D(2, xy, kRingStrip.indices, kRingStrip.uv, RingStrip::kVertices,
                             colour, alpha);
}

// A point on the ground plane, y = 0. The step may run past the end, so callers can ask for k + 1
// or a closing step: 16 gives the same point as 0. It must not be negative, as the remainder would
// then index before the table.
Vector3 OnCircle(float radius, int step) {
    const int k = step % kCircleSteps;
    return Vector3(radius * kCircle.s[k], 0, radius * kCircle.c[k]);
}

// The true makes the far plane count as well, unlike the star test in DrawStars. k must be a valid
// index into kHorizonPoints.
bool HorizonPointVisible(const Camera& camera, int k) {
    return camera.IsPointVisible(kHorizonPoints[k], true);
}

// Segments first to end - 1, as a wide glow and a fine core.
void DrawHorizonStretch(Renderer& renderer, int first, int end, uint32_t colour) {
    // Segment k occupies entries 2k and 2k + 1. With first = 22 and end = 24 the pointer moves on
    // by 44 and four indices are drawn: 22, 23, 23, 24. An end above kHorizonPointCount would read
    // past the table.
    const uint16_t* indices = kHorizonIndices + 2 * first;
    const int count = 2 * (end - first);
    renderer.DrawProjectedBands(kHorizonPoints, indices, count, 8.0f, colour, 0.4f);
    renderer.DrawProjectedBands(kHorizonPoints, indices, count, 1.0f, colour, 0.3f);
}

}  // namespace

// A near, low ridge over the first third of the circle (points 0 to 22, 5,200 to 10,000 away),
// then a far, higher range (9,100 to 20,000 away, its summit at point 41).
const Vector3 kHorizonPoints[kHorizonPointCount] = {
    {0.000, 0.000, 10000.000},  // 0
    {871.083, 73.516, 9678.521},  // 1
    {1676.042, 175.086, 9235.755},  // 2
    {2348.226, 218.709, 8508.607},  // 3
    {2932.858, 284.020, 7814.572},  // 4
    {3501.294, 305.528, 7270.511},  // 5
    {3889.431, 356.596, 6509.811},  // 6
    {4046.960, 400.544, 5570.162},  // 7
    {4167.425, 371.865, 4770.002},  // 8
    {4196.486, 464.252, 4012.251},  // 9
    {4241.410, 441.680, 3382.411},  // 10
    {4363.229, 393.555, 2880.142},  // 11
    {4680.634, 457.097, 2518.757},  // 12
    {4989.997, 342.352, 2132.827},  // 13
    {5268.541, 361.923, 1711.853},  // 14
    {5820.553, 353.713, 1328.503},  // 15
    {6507.197, 256.713, 881.460},  // 16
    {6868.767, 250.627, 308.477},  // 17
    {7167.201, 252.912, -321.879},  // 18
    {7631.488, 252.732, -1033.755},  // 19
    {7746.662, 213.755, -1768.125},  // 20
    {7866.897, 184.320, -2556.110},  // 21
    {8068.417, 143.721, -3448.607},  // 22
    {17611.910, 233.865, -9477.373},  // 23
    {16691.465, 301.311, -11017.940},  // 24
    {14937.541, 589.910, -11912.292},  // 25
    {13278.242, 588.780, -12695.299},  // 26
    {12537.536, 640.747, -14350.365},  // 27
    {10803.924, 455.301, -14870.326},  // 28
    {9349.162, 515.441, -15647.861},  // 29
    {7936.675, 523.720, -16480.675},  // 30
    {6066.803, 875.426, -16164.938},  // 31
    {4723.530, 837.437, -17115.325},  // 32
    {3129.281, 972.804, -17243.758},  // 33
    {1591.165, 704.484, -17679.286},  // 34
    {0.000, 796.748, -17164.965},  // 35
    {-1492.630, 747.425, -16584.478},  // 36
    {-3025.308, 1141.158, -16670.821},  // 37
    {-4403.248, 1064.262, -15954.810},  // 38
    {-5626.445, 1290.000, -14991.610},  // 39
    {-7017.716, 1187.945, -14572.437},  // 40
    {-8308.363, 1352.931, -13905.858},  // 41
    {-9510.519, 1043.173, -13090.107},  // 42
    {-10519.745, 1049.904, -12040.817},  // 43
    {-11710.975, 949.524, -11196.839},  // 44
    {-12133.047, 1280.836, -9675.782},  // 45
    {-12796.748, 1083.236, -8447.059},  // 46
    {-13501.059, 1195.373, -7265.230},  // 47
    {-13829.895, 835.297, -5911.181},  // 48
    {-13801.220, 899.222, -4484.288},  // 49
    {-14597.709, 820.126, -3331.832},  // 50
    {-13859.884, 1073.108, -1877.449},  // 51
    {-13394.595, 976.494, -601.552},  // 52
    {-13126.243, 1076.830, 589.500},  // 53
    {-13325.136, 715.906, 1805.012},  // 54
    {-12717.486, 747.056, 2902.683},  // 55
    {-12030.998, 695.209, 3909.108},  // 56
    {-11108.714, 892.667, 4748.092},  // 57
    {-10464.653, 782.015, 5631.270},  // 58
    {-9559.906, 839.104, 6310.439},  // 59
    {-8890.674, 561.514, 7090.076},  // 60
    {-8134.168, 559.453, 7777.061},  // 61
    {-7084.972, 482.174, 8109.403},  // 62
    {-6284.556, 599.553, 8649.950},  // 63
    {-5393.194, 522.714, 9026.687},  // 64
    {-4218.835, 485.038, 8760.501},  // 65
    {-3467.873, 276.319, 9240.115},  // 66
    {-2584.444, 255.752, 9364.524},  // 67
    {-1717.804, 138.439, 9465.878},  // 68
    {-825.902, 75.618, 9176.528},  // 69
};

// Pair k joins point k to point k + 1, and the last pair joins 69 to 0. DrawHorizon uses point
// numbers as segment numbers, so the pairs must stay in this order.
const uint16_t kHorizonIndices[2 * kHorizonPointCount] = {
    0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10,
    10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20,
    20, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30,
    30, 31, 31, 32, 32, 33, 33, 34, 34, 35, 35, 36, 36, 37, 37, 38, 38, 39, 39, 40,
    40, 41, 41, 42, 42, 43, 43, 44, 44, 45, 45, 46, 46, 47, 47, 48, 48, 49, 49, 50,
    50, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 56, 56, 57, 57, 58, 58, 59, 59, 60,
    60, 61, 61, 62, 62, 63, 63, 64, 64, 65, 65, 66, 66, 67, 67, 68, 68, 69, 69, 0,
};

void BuildStarList() {
    // Repeated calls are harmless: without this test a second one would append the whole table
    // again and every star would be drawn twice.
    if (!g_starList.empty()) return;
    g_starList.reserve(kStarCount);
    for (const StarRow& row : kStarTable)
        g_starList.emplace_back(row.x, row.y, row.z, row.size, row.brightness);
}

// The radius is added to projected coordinates, so it is a screen size and the moon looks equally
// large however far away worldPoint is. Only the centre is tested for depth.
void DrawMoon(Renderer& renderer, float radius, const Vector3& worldPoint, uint32_t colour,
              int32_t screenClass) {
    const Vector4 q = renderer.Project(worldPoint);
    // Depth 1 or more is behind the eye or past the far plane; below 0 the point is nearer than
    // the near plane, where its projection means nothing (and in the eye's own plane it is not
    // even a number, which this form refuses too).
    if (!(q.z >= 0.0f && q.z < 1.0f)) return;
    // The small class gets a bare outline of 16 lines over 16 points without a texture. Otherwise
    // two textured rings of 34 vertices each are laid over one another.
    if (screenClass == kScreenClassSmall) {
        float xy[2 * kCircleSteps];
        for (int k = 0; k < kCircleSteps; ++k) {
            xy[2 * k] = q.x + radius * kCircle.s[k];
            xy[2 * k + 1] = q.y + radius * kCircle.c[k];
        }
        renderer.DrawLines2D(xy, kOutline.indices, 2 * kCircleSteps, 2.0f, colour, 1.0f);
    } else {
        renderer.BindTextureByName(kBandTexture);
        DrawMoonRing(renderer, q.x, q.y, radius, 20.0f, colour, 0.5f);  // the soft disc
        DrawMoonRing(renderer, q.x, q.y, radius, 1.0f, colour, 0.6f);   // the sharp rim
    }
    // Both branches draw in screen coordinates, so the return to 3D is shared here. The early
    // return above comes before any drawing or binding and has nothing to restore.
    renderer.Set2DMode(false, false);
    renderer.BindTexture(nullptr);
}

// Rings on the ground centred on the origin, drawn from the inside out. The small class gets six,
// out to 1500, and the others seven, out to 1800.
void DrawRangeRings(Renderer& renderer, uint32_t colour, int32_t screenClass) {
    const bool small = screenClass == kScreenClassSmall;
    const int outermost = small ? 5 : 6;
    for (int i = 0; i <= outermost; ++i) {
        // Ring 0 would have radius 0 by the rule for the rest, so it takes 150 instead; then come
        // 300, 600, 900 and so on.
        const float radius = i == 0 ? 150.0f : 300.0f * float(i);
        // Counts rings rather than true distance, from 0 at the innermost to 1 at the outermost.
        // With outermost = 6, ring 3 gives 0.5, so the fog spreads over the same range in either
        // screen class.
        const float distance = float(i) / float(outermost);
        const uint32_t ringColour = renderer.ApplyFog(colour, distance);
        // Only the rings at 150 and 300 get a soft band, covering 100 to 200 and 250 to 350 at its
        // corners.
        if (!small && i < 2) {
            // 18 vertices for eight steps and the closing pair. The front of kRingStrip serves
            // them unchanged, since its indices and uv follow the same pattern from pair to pair.
            constexpr int kBandVertices = 2 * (kBandSteps + 1);
            Vector3 strip[kBandVertices];
            for (int b = 0; b <= kBandSteps; ++b) {
                strip[2 * b] = OnCircle(radius - 50.0f, b * kBandStride);
                strip[2 * b + 1] = OnCircle(radius + 50.0f, b * kBandStride);
            }
            renderer.BindTextureByName(kBandTexture);
            // The opacity falls with the ring: a third for ring 0, and (1 - 1/6) / 3, about 0.28,
            // for ring 1.
            renderer.DrawTriangles3D(2, strip, kRingStrip.indices, kRingStrip.uv, kBandVertices,
                                     ringColour, (1.0f - distance) / 3.0f);
            // Unbound within the loop, so that the lines of this ring and of later ones are not
            // drawn with the band texture.
            renderer.BindTexture(nullptr);
        }
        for (int k = 0; k < kCircleSteps; ++k) {
            renderer.DrawLine3D(OnCircle(radius, k), OnCircle(radius, k + 1), 2.0f, ringColour,
                                0.5f, true);
        }
    }
}

void DrawHorizon(Renderer& renderer, uint32_t colour, int32_t screenClass) {
    constexpr int n = kHorizonPointCount;
    if (screenClass == kScreenClassSmall) {
        // The whole loop in one call: plain lines are drawn without looking for the stretch in
        // view.
        renderer.DrawLines3D(kHorizonPoints, kHorizonIndices, 2 * n, 2.0f, colour, 0.5f, true);
        return;
    }
    // The projected bands are costly and meaningless for points behind the eye, so only the
    // stretch in view is drawn, with a segment to spare where it leaves the view.
    const Camera& camera = renderer.camera;
    renderer.BindTextureByName(kBandTexture);
    int v = 0;
    while (v < n && !HorizonPointVisible(camera, v)) ++v;
    // These values stand when no point is in view: a single segment, the closing one from point 69
    // to point 0, is then drawn.
    int first = n - 1, end = n;
    if (v < n) {
        // Segment v - 1 leads into the first visible point, so it crosses the edge of the view.
        // For v = 0 that segment would be the closing one, which the second stretch below covers.
        first = v > 0 ? v - 1 : 0;
        int j = v + 1;
        while (j < n && HorizonPointVisible(camera, j)) ++j;
        // j is the first point out of view again, and segment j is the spare. With points 10 to 20
        // visible, v = 10 and j = 21, so segments 9 to 21 are drawn, from point 9 to point 22.
        end = j < n ? j + 1 : n;
    }
    DrawHorizonStretch(renderer, first, end, colour);
    // The search above runs forward from point 0 and cannot see a stretch that began before it.
    // This one walks back from the end: with points 60 to 69 and 0 to 5 visible, the first call
    // draws segments 0 to 6, j stops at 59, and the second call draws 58 to 69.
    if (first == 0) {
        // The start of the loop is in view, so the stretch that closes it may be too.
        int j = n - 2;
        while (j > 1 && HorizonPointVisible(camera, j)) --j;
        // The walk stops at j = 1 at the latest, so j - 1 is never below 0.
        DrawHorizonStretch(renderer, j - 1, n, colour);
    }
    // Both stretches use the same binding, so the texture is released only after the second.
    renderer.BindTexture(nullptr);
}

void DrawStars(Renderer& renderer, int32_t screenClass) {
    // The small class draws the stars at 0, 3, 6 and so on, about a third of the list. The choice
    // goes by index, so the same stars appear in each frame.
    const size_t step = screenClass == kScreenClassSmall ? 3 : 1;
    const Camera& camera = renderer.camera;
    for (size_t i = 0; i < g_starList.size(); i += step) {
        const Star& star = g_starList[i];
        // The far plane never cuts the sky off: only the other five planes count.
        if (camera.IsPointVisible(star.position, false))
            renderer.DrawPoint3D(star.position, star.size * 0.5f, 0xFFFFFF, star.brightness);
    }
}
