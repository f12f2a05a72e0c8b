/*
 * Defines one constant per message, pairing a resource name equal to the constant's own with an
 * English text, for failures to reach the server or in its calls; STmRemoteException needs one
 * argument for its %s.
 */
#include "tm/remote/tm_corba_strings.h"

namespace gs {

const ResourceString STmNoNameService{"STmNoNameService", u"Could not get the Name Service"};
const ResourceString STmNoServants{"STmNoServants", u"No servants were found on the network"};
const ResourceString STmNameServiceUnresolved{
    "STmNameServiceUnresolved",
    u"Could not resolve the name service, the local ORB is not initialized or the remote ORB is not running"};
const ResourceString STmImplementationNotFound{"STmImplementationNotFound",
                                               u"Translation memory implementation not found"};
const ResourceString STmRemoteException{"STmRemoteException", u"Remote exception: %s"};

}  // namespace gs
