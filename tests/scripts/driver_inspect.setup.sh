mkdir shots
