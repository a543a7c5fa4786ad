/*
 * Turns palette indices into pixels and builds the painters' shared shading, noise, copying and
 * name checks on top of that. Both lighting routines compute a tone value per pixel and pass it to
 * one dithering step, which picks from a four-entry ramp. The copying functions return a fresh
 * bitmap that the caller must destroy. Nothing is kept between calls, though pixels must already
 * be opaque before they can be relit.
 */
#include "art_common.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

void put(BITMAP* b, int x, int y, int index)
{
    putpixel(b, x, y, pcol(index));
}

void box(BITMAP* b, int x1, int y1, int x2, int y2, int index)
{
    rectfill(b, x1, y1, x2, y2, pcol(index));
}

void pline(BITMAP* b, int x1, int y1, int x2, int y2, int index)
{
    line(b, x1, y1, x2, y2, pcol(index));
}

void disc(BITMAP* b, int cx, int cy, int r, int index)
{
    circlefill(b, cx, cy, r, pcol(index));
}

int is_clear(BITMAP* b, int x, int y)
{
    if (x < 0 || y < 0 || x >= b->w || y >= b->h) return -1;
    return getpixel(b, x, y) == mask_col() ? -1 : 0;
}

void ink_outline(BITMAP* b)
{
    outline(b, pcol(pal::ink));
}

// Picks a ramp tone from a continuous value 0 .. 3, dithering the seams.
static int ramp_tone(const int ramp[4], double v, int x, int y)
{
    // The checker offset blurs a seam: at v = 0.9 odd pixels reach 1.04 and take tone 1, even ones
    // fall to 0.76 and take tone 0.
    v += ((x + y) & 1) ? 0.14 : -0.14;
    int i = (int)std::floor(v);
    // A highlight passed as v = 0 becomes -0.14 on even pixels, which floors to -1 and would index
    // before the ramp.
    if (i < 0) i = 0;
    if (i > 3) i = 3;
    return ramp[i];
}

void shaded_ellipse(BITMAP* b, int cx, int cy, int rx, int ry, const int ramp[4])
{
    for (int y = cy - ry; y <= cy + ry; y++)
        for (int x = cx - rx; x <= cx + rx; x++) {
            // The half-pixel shift puts the centre between pixels. Column cx + rx and row cy + ry
            // stay unpainted, since nx or ny is 1 there and d exceeds 1.
            double nx = (x - cx + 0.5) / (rx + 0.5), ny = (y - cy + 0.5) / (ry + 0.5);
            double d = nx * nx + ny * ny;
            if (d > 1.0) continue;
            double v = 1.3 + (nx + ny) * 1.1 + d * 0.6;
            if (nx < -0.1 && ny < -0.1 && d < 0.35 && (nx + 0.45) * (nx + 0.45) + (ny + 0.45) * (ny + 0.45) < 0.05) v = 0;
            put(b, x, y, ramp_tone(ramp, v, x, y));
        }
}

void light_opaque(BITMAP* b, const int ramp[4], int x1, int y1, int x2, int y2)
{
    double w = x2 - x1 + 1, h = y2 - y1 + 1;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            // Pixels outside the bitmap also count as clear, so the rectangle may overhang the
            // edges.
            if (is_clear(b, x, y)) continue;
            double v = ((x - x1) / w + (y - y1) / h) * 1.9 + 0.1;
            put(b, x, y, ramp_tone(ramp, v, x, y));
        }
}

double tile_noise(int x, int y, int step, int seed)
{
    int n = 32 / step;
    // The second modulo brings negative coordinates into 0 .. 31, so x = -1 samples column 31.
    int gx = ((x % 32) + 32) % 32, gy = ((y % 32) + 32) % 32;
    int ix = gx / step, iy = gy / step;
    double fx = (gx % step) / (double)step, fy = (gy % step) / (double)step;
    // Smoothstep flattens the blend at lattice points, hiding creases between cells; 0.25 becomes
    // 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Wrapping the lattice index makes the tile seamless: with step 8, n is 4 and the neighbour of
    // column 3 is column 0.
    double a = hash_noise(ix % n, iy % n, seed), c = hash_noise((ix + 1) % n, iy % n, seed);
    double d = hash_noise(ix % n, (iy + 1) % n, seed), e = hash_noise((ix + 1) % n, (iy + 1) % n, seed);
    double top = a + (c - a) * fx, bottom = d + (e - d) * fx;
    return top + (bottom - top) * fy;
}

BITMAP* mirror_copy(BITMAP* b)
{
    BITMAP* r = new_canvas(b->w, b->h);
    draw_sprite_h_flip(r, b, 0, 0);
    return r;
}

BITMAP* flip_copy(BITMAP* b)
{
    BITMAP* r = new_canvas(b->w, b->h);
    draw_sprite_v_flip(r, b, 0, 0);
    return r;
}

BITMAP* turn_copy(BITMAP* b, int quarters)
{
    // Keeps the low two bits, so 5 turns once, -1 turns three times and 0 gives a plain copy.
    quarters &= 3;
    int w = (quarters & 1) ? b->h : b->w, h = (quarters & 1) ? b->w : b->h;
    BITMAP* r = new_canvas(w, h);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y), tx = x, ty = y;
            if (quarters == 1) { tx = b->h - 1 - y; ty = x; }
            if (quarters == 2) { tx = b->w - 1 - x; ty = b->h - 1 - y; }
            if (quarters == 3) { tx = y; ty = b->w - 1 - x; }
            putpixel(r, tx, ty, c);
        }
    return r;
}

void stamp(BITMAP* dst, BITMAP* src, int x, int y)
{
    draw_sprite(dst, src, x, y);
}

void pink_heart(BITMAP* b, int cx, int cy, int r)
{
    static const int ramp[4] = {pal::white, pal::pink, pal::magenta_soft, pal::purple};
    // Lighting happens on a scratch canvas because light_opaque would also recolour whatever b
    // already holds inside the heart's box.
    BITMAP* h = new_canvas(b->w, b->h);
    disc(h, cx - r + 1, cy - r / 2, r, pal::pink);
    disc(h, cx + r - 1, cy - r / 2, r, pal::pink);
    triangle(h, cx - 2 * r + 1, cy - r / 2 + 1, cx + 2 * r - 1, cy - r / 2 + 1, cx, cy + 3 * r / 2 + 1, pcol(pal::pink));
    light_opaque(h, ramp, cx - 2 * r, cy - 3 * r / 2, cx + 2 * r, cy + 3 * r / 2);
    // The glint goes on after the lighting, which would otherwise overwrite it.
    put(h, cx - r, cy - r, pal::white);
    put(h, cx - r + 1, cy - r, pal::white);
    put(h, cx - r, cy - r + 1, pal::white);
    stamp(b, h, 0, 0);
    destroy_bitmap(h);
}

int frame_number(const std::string& name, const std::string& stem)
{
    // Six is the shortest tail: a space, one digit and ".bmp". This also keeps the later indexing
    // and substr in range.
    if (name.size() < stem.size() + 6 || name.compare(0, stem.size(), stem) != 0) return 0;
    if (name[stem.size()] != ' ' || name.compare(name.size() - 4, 4, ".bmp") != 0) return 0;
    std::string digits = name.substr(stem.size() + 1, name.size() - stem.size() - 5);
    if (digits.empty() || digits.size() > 2) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    return atoi(digits.c_str());
}

int begins(const std::string& name, const char* prefix)
{
    return name.rfind(prefix, 0) == 0 ? -1 : 0;
}

int run_program(const char* const* argv, const char* log_path)
{
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    posix_spawn_file_actions_addopen(&acts, 1, log_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added, so stderr is duplicated from the already redirected stdout
    // and both share one log.
    posix_spawn_file_actions_adddup2(&acts, 1, 2);
    pid_t pid;
    int r = posix_spawnp(&pid, argv[0], &acts, nullptr, (char* const*)argv, environ);
    posix_spawn_file_actions_destroy(&acts);
    if (r != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A program killed by a signal has no exit code and also answers -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
