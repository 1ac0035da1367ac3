// Implemented by the platform layer.
