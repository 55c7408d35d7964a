/* Compiled into the shared library as C: the shared header must hold, with its layout checks, in plain C too. */
#include "omsilo.h"

typedef char omsilo_records_compile_as_c[sizeof(synth_params) + sizeof(dl_channel_rec) + sizeof(ul_channel_rec)];
