// Placeholder so the data-file library has a source until its files land.
