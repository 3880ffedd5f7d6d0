// A library at the bottom of the fixture tree.
#pragma once
