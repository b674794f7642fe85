/*
 * Steps the width, height, mines and level of the settings within their limits. A step of the
 * level copies a preset over the other three values, while a step of one of those looks for a
 * preset that matches and sets the level from it. Lowering the width or height cuts the mines
 * before that search, because the mine count is part of the match.
 */
#include "game/settings.hpp"

#include <initializer_list>

namespace sapperon {

namespace {

struct Preset {
    std::int16_t width, height;
    int mines;
};

// The boards of the three fixed levels, by level number.
constexpr Preset presets[] = {{9, 9, 10}, {16, 16, 40}, {30, 16, 99}};

constexpr std::int16_t min_width = 4, max_width = 30;
constexpr std::int16_t min_height = 4, max_height = 21;

bool is_preset(Level level) { return level == Level::easy || level == Level::medium || level == Level::hard; }

// After the board shrank: no more mines than the smaller board allows.
void clamp_mines(GameSettings& settings) {
    if (mine_limit(settings) < settings.mines) settings.mines = mine_limit(settings);
}

}  // namespace

const char* level_name(Level level) {
    switch (level) {
        case Level::easy: return "EASY  ";
        case Level::medium: return "MEDIUM";
        case Level::hard: return "HARD  ";
        case Level::custom: break;
    }
    // Reached by custom, and by any value outside the enumeration.
    return "CUSTOM";
}

std::int16_t mine_limit(const GameSettings& settings) {
    // 9 x 9 is 81 cells and allows 20 mines; the largest board, 30 x 21, is 630 cells and allows
    // 157.
    const auto cells = static_cast<std::int16_t>(settings.width * settings.height);
    return static_cast<std::int16_t>(cells / 4);
}

void apply_level_preset(GameSettings& settings) {
    // Custom has no entry in presets, so this also keeps the index below within the table.
    if (!is_preset(settings.level)) return;
    const Preset& preset = presets[static_cast<int>(settings.level)];
    settings.width = preset.width;
    settings.height = preset.height;
    settings.mines = preset.mines;
}

void recognise_level(GameSettings& settings) {
    // Custom stands unless a preset matches in all three values.
    settings.level = Level::custom;
    for (const Level level : {Level::easy, Level::medium, Level::hard}) {
        const Preset& preset = presets[static_cast<int>(level)];
        if (settings.height == preset.height && settings.width == preset.width && settings.mines == preset.mines)
            settings.level = level;
    }
}

void raise_level(GameSettings& settings) {
    // Custom is numbered above hard, so raising it changes neither the level nor the board.
    if (settings.level < Level::hard) settings.level = static_cast<Level>(static_cast<int>(settings.level) + 1);
    if (settings.level == Level::medium || settings.level == Level::hard) apply_level_preset(settings);
}

void lower_level(GameSettings& settings) {
    // Custom steps down to hard, and its own values give way to 30 x 16 with 99 mines.
    if (settings.level > Level::easy) settings.level = static_cast<Level>(static_cast<int>(settings.level) - 1);
    apply_level_preset(settings);
}

void raise_width(GameSettings& settings) {
    if (settings.width < max_width) ++settings.width;
    recognise_level(settings);
}

void lower_width(GameSettings& settings) {
    if (settings.width > min_width) --settings.width;
    clamp_mines(settings);
    recognise_level(settings);
}

void raise_height(GameSettings& settings) {
    if (settings.height < max_height) ++settings.height;
    recognise_level(settings);
}

void lower_height(GameSettings& settings) {
    if (settings.height > min_height) --settings.height;
    clamp_mines(settings);
    recognise_level(settings);
}

void raise_mines(GameSettings& settings) {
    if (settings.mines < mine_limit(settings)) settings.mines += 1;
    recognise_level(settings);
}

void lower_mines(GameSettings& settings) {
    // At least one mine stays on the board.
    if (settings.mines > 1) settings.mines -= 1;
    recognise_level(settings);
}

}  // namespace sapperon
