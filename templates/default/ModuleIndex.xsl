<?xml version="1.0" encoding="utf-8"?>
<!-- Modules with their files, sizes and dates. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:variable name="modules" select="/Items/Item[@kind = 'Module']"/>
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Modules'"/>
      <xsl:with-param name="current" select="'ModuleIndex'"/>
      <xsl:with-param name="body">
        <h1>Modules</h1>
        <xsl:value-of select="$nl"/>
        <xsl:choose>
          <xsl:when test="not($modules)"><p class="muted">None.</p></xsl:when>
          <xsl:otherwise>
            <div class="table-wrap">
              <table>
                <xsl:value-of select="$nl"/>
                <thead><tr><th scope="col">Module</th><th scope="col">File</th><th scope="col">Size (bytes)</th><th scope="col">Modified</th></tr></thead>
                <xsl:value-of select="$nl"/>
                <tbody>
                  <xsl:value-of select="$nl"/>
                  <xsl:for-each select="$modules">
                    <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
                    <tr>
                      <td>
                        <xsl:call-template name="link"/>
                        <xsl:if test="MainFile = '1'"> <span class="muted">(main)</span></xsl:if>
                        <xsl:if test="IsForm = '1'"> <span class="muted">(form)</span></xsl:if>
                      </td>
                      <td><xsl:value-of select="Path"/></td>
                      <td class="num">
                        <xsl:choose>
                          <xsl:when test="Size = '-1'">not found</xsl:when>
                          <xsl:otherwise><xsl:value-of select="Size"/></xsl:otherwise>
                        </xsl:choose>
                      </td>
                      <td><xsl:value-of select="Modified"/></td>
                    </tr>
                    <xsl:value-of select="$nl"/>
                  </xsl:for-each>
                </tbody>
              </table>
            </div>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
