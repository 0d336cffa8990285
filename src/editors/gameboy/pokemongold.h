#pragma once

#include "core/codecs.h"
#include "core/editordescription.h"

#include <memory>

// Pokémon Gold (Japanese, Rew savestates): the species and level met in a random
// encounter, the money, and the armed Pokédex fill.
EditorDescription pokemonGoldDescription();

namespace ModPokemonGold {
// Species codes 1 to 251 in list order. Another code shows "NOT in Battle"; a text that
// is no name is stored as 0.
std::shared_ptr<const NameTable> species();
QString WhichPokemon(int code);
int SavePokemon(const QString& name);
} // namespace ModPokemonGold
