// The scripts' own header, which scripts may include.
#pragma once
