/* FreeXL's configuration for the Windows build compiled from source. */
#pragma once
#define VERSION "1.0.6"
