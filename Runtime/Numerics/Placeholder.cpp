// Removed once the area has sources of its own.
