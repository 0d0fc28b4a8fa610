#include "puzzle_supply_rules.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace test {

namespace {

constexpr int shapes = 5;
constexpr int boards = 15;
using mix = std::array<int, shapes>;
using cell = std::pair<int, int>;  // column, row

std::vector<std::string> rows_of(const std::string& cells) {
    std::vector<std::string> rows(1);
    for (const char ch : cells) {
        if (ch == '/') rows.emplace_back();
        else rows.back().push_back(ch);
    }
    return rows;
}

std::string param(const content_record& r, const std::string& key) {
    for (const std::string& p : split_all(r.at(11), '|'))
        if (p.rfind(key + "=", 0) == 0) return p.substr(key.size() + 1);
    return "";
}

std::set<cell> cells_of(const std::string& text) {
    std::set<cell> out;
    const auto rows = rows_of(text);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') out.insert({static_cast<int>(x), static_cast<int>(y)});
    return out;
}

// The four quarter turns of a shape, each as cells relative to its first cell in row order.
std::vector<std::vector<cell>> turns_of(const std::set<cell>& shape) {
    std::set<std::vector<cell>> seen;
    std::vector<cell> cur(shape.begin(), shape.end());
    for (int t = 0; t < 4; ++t) {
        std::vector<cell> norm = cur;
        std::sort(norm.begin(), norm.end(), [](cell a, cell b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        const cell o = norm.front();
        for (cell& c : norm) c = {c.first - o.first, c.second - o.second};
        seen.insert(norm);
        for (cell& c : cur) c = {-c.second, c.first};
    }
    return {seen.begin(), seen.end()};
}

// Every per-shape count of an exact cover of `board`, none above `cap`.
std::set<mix> covers_of(const std::set<cell>& board, const std::vector<std::vector<std::vector<cell>>>& turns,
                        const mix& cap) {
    std::set<mix> out;
    std::set<cell> left = board;
    mix used{};
    std::function<void()> go = [&] {
        if (left.empty()) {
            out.insert(used);
            return;
        }
        // The first free cell in row order must be the first cell of some block.
        const cell first = *std::min_element(left.begin(), left.end(), [](cell a, cell b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        for (int s = 0; s < shapes; ++s) {
            if (used[static_cast<std::size_t>(s)] >= cap[static_cast<std::size_t>(s)]) continue;
            for (const auto& t : turns[static_cast<std::size_t>(s)]) {
                std::vector<cell> placed;
                for (const cell& c : t) placed.push_back({first.first + c.first, first.second + c.second});
                if (!std::all_of(placed.begin(), placed.end(), [&](cell c) { return left.contains(c); })) continue;
                for (const cell& c : placed) left.erase(c);
                ++used[static_cast<std::size_t>(s)];
                go();
                --used[static_cast<std::size_t>(s)];
                for (const cell& c : placed) left.insert(c);
            }
        }
    };
    go();
    return out;
}

// The shape a reward block takes after a uniform draw `r`, given the blocks acquired so far.
int drop_shape(const mix& history, int r) {
    int total = 0;
    for (int n : history) total += n;
    if (total == 0) return r;
    for (int step = 0; step < shapes; ++step) {
        r = (r + 1) % shapes;
        if (static_cast<double>(history[static_cast<std::size_t>(r)]) / total < 0.22) break;
    }
    return r;
}

// Every final mix of `draws` reward blocks, with the fixed set of two of each shape granted
// before, between or after them when `fixed_set`.
std::set<mix> reachable_mixes(int draws, bool fixed_set) {
    std::set<std::pair<mix, bool>> states{{mix{}, false}};
    for (int i = 0;; ++i) {
        if (fixed_set) {
            std::set<std::pair<mix, bool>> with = states;
            for (const auto& [h, got] : states)
                if (!got) {
                    mix m = h;
                    for (int& n : m) n += 2;
                    with.insert({m, true});
                }
            states = std::move(with);
        }
        if (i == draws) break;
        std::set<std::pair<mix, bool>> next;
        for (const auto& [h, got] : states)
            for (int r = 0; r < shapes; ++r) {
                mix m = h;
                ++m[static_cast<std::size_t>(drop_shape(h, r))];
                next.insert({m, got});
            }
        states = std::move(next);
    }
    std::set<mix> out;
    for (const auto& [h, got] : states)
        if (got || !fixed_set) out.insert(h);
    return out;
}

std::string text_of(const mix& m) {
    std::string s;
    for (int n : m) s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
}

}  // namespace

void check_puzzle_supply(const content_file& sprites, const content_file& grid, content_findings& out) {
    if (!sprites.present || !grid.present) return;
    std::map<std::string, const content_record*> rows;
    for (const auto& r : sprites.records)
        if (r.fields.size() >= 12) rows.emplace(r.at(0), &r);
    const auto block = rows.find("spr_puzzle_block");
    if (block == rows.end()) return;  // the manifest rules name missing pictures
    const auto pieces = split_all(param(*block->second, "cells"), ';');
    if (pieces.size() != shapes) {
        out.error(sprites.at(*block->second), "the block picture lists its five shapes as cells=a;b;c;d;e");
        return;
    }
    std::vector<std::vector<std::vector<cell>>> turns;
    for (const auto& p : pieces) turns.push_back(turns_of(cells_of(p)));

    // The grants of a whole game: one reward block per asteroid field and per like and rate
    // button, and two of each shape for the dino robot.
    int asteroids = 0;
    bool dino = false;
    for (const auto& r : grid.records)
        for (const std::string& c : r.fields) {
            const auto f = split_all(c, '|');
            if (f.size() < 3) continue;
            asteroids += f[2] == "asteroid" ? 1 : 0;
            dino = dino || f[2] == "dinrob";
        }
    const std::set<mix> mixes = reachable_mixes(asteroids + 2, dino);
    mix most{};
    for (const mix& m : mixes)
        for (int s = 0; s < shapes; ++s) most[static_cast<std::size_t>(s)] = std::max(most[static_cast<std::size_t>(s)], m[static_cast<std::size_t>(s)]);

    std::vector<std::vector<mix>> options;  // per board, the shape counts of its exact covers
    for (int i = 1; i <= boards; ++i) {
        const auto it = rows.find("spr_puzzle_base_" + std::to_string(i));
        if (it == rows.end()) continue;
        const auto cover = covers_of(cells_of(param(*it->second, "cells")), turns, most);
        if (cover.empty()) {
            out.error(sprites.at(*it->second), "board " + std::to_string(i) + " cannot be covered exactly by the blocks a game can earn");
            return;
        }
        options.emplace_back(cover.begin(), cover.end());
    }
    // Every mix must cover every board at once.
    for (const mix& m : mixes) {
        mix left = m;
        std::function<bool(std::size_t)> fits = [&](std::size_t b) {
            if (b == options.size()) return true;
            for (const mix& need : options[b]) {
                bool ok = true;
                for (int s = 0; s < shapes; ++s) ok = ok && need[static_cast<std::size_t>(s)] <= left[static_cast<std::size_t>(s)];
                if (!ok) continue;
                for (int s = 0; s < shapes; ++s) left[static_cast<std::size_t>(s)] -= need[static_cast<std::size_t>(s)];
                const bool rest = fits(b + 1);
                for (int s = 0; s < shapes; ++s) left[static_cast<std::size_t>(s)] += need[static_cast<std::size_t>(s)];
                if (rest) return true;
            }
            return false;
        };
        if (!fits(0)) {
            out.error(sprites.name, "the puzzle boards cannot all be solved with blocks of shapes " + text_of(m) +
                                        ", a mix the grants of a game can give");
            return;
        }
    }
    out.info.push_back("puzzle: " + std::to_string(mixes.size()) + " block mixes a game can earn, each solving all " +
                       std::to_string(options.size()) + " boards");
}

}  // namespace test
