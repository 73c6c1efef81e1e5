#pragma once

#include <functional>
#include <string>
#include <vector>

// A tiny registry: each benchmark registers itself with a name and prints its own results,
// ending with a line "ratio <name> <value>".
namespace Benchmark {

struct Entry
{
    std::string name;
    bool needsGl;
    std::function<void()> run;
};

std::vector<Entry>& registry();

struct Registrar
{
    Registrar(const char* name, bool needsGl, std::function<void()> run)
    {
        registry().push_back({name, needsGl, std::move(run)});
    }
};

// Prints the closing line of a benchmark.
void reportRatio(const char* name, double value);

} // namespace Benchmark

#define PLEXIMA_BENCHMARK(name, needsGl, function)                                                 \
    static Benchmark::Registrar benchmarkRegistrar_##function(name, needsGl, function)
