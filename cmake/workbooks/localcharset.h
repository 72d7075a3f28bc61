/* FreeXL includes it on Windows; nothing of it is used. */
#pragma once
