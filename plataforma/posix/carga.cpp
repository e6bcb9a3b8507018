// This file contains what the Linux shared library does when it is unloaded: it lets go
// of the output files it keeps open and of its watches. A run still open is not closed
// and nothing is written.
#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Validadores.h"

__attribute__((destructor)) static void Descarrega() {
    rb::FechaSaidas();
    rb::FechaReferencias();
}
