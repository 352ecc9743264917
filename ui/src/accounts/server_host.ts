// The host part of a server address for display; the whole text when it is not a URL.
export function serverHost(url: string): string {
  try {
    return new URL(url).host || url;
  } catch {
    return url;
  }
}
