#pragma once

#include "core/codecs.h"
#include "core/editordescription.h"

#include <memory>

// Pokémon (first generation, HelloGB savestates): species and level in battle, coins,
// play time, and the armed Pokédex fill.
EditorDescription pokemonDescription();

// The species table: code and name, in list order.
std::shared_ptr<const NameTable> pokemonSpecies();
QString WhichPokemon(int code);
int SavePokemon(const QString& name);
