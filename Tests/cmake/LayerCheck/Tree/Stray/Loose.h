// A header in a folder that no library, program or script claims.
#pragma once
