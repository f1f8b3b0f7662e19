#pragma once
// Plugs customer history and credit into the shell: the partner history opened by name and by the
// partner registry, and the data modules and the promise dialog the start-up creates.

void RegistraCredito();
