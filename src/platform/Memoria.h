#pragma once
// The process's memory allocator, set once by main() (and by the benchmarks) before any work.

// A large result becomes many small blocks (a row's values, its texts) that are freed together
// when its data set closes. The heap keeps that memory for the next result instead of handing it
// back to the system and taking it again page by page, each page a fault (measured: most of the
// time a list of thousands of rows took to load).
void GuardaMemoriaLiberada();
